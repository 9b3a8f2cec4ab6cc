import {
  callAs,
  createAccount,
  seedOrganisation,
  signInAs,
  type LocalServer,
  type TestAccount,
} from '../../test/localServer'

export interface SharingScene {
  instructor: TestAccount
  students: TestAccount[]
  folderId: string
}

/** An instructor, signed in, with students in one organisation and a folder of the instructor's. */
export async function sharingScene(server: LocalServer, studentNames: string[]): Promise<SharingScene> {
  const instructor = await createAccount(server, 'Iris', 'Owner')
  const students: TestAccount[] = []
  for (const name of studentNames) students.push(await createAccount(server, name, 'Student'))
  await seedOrganisation(server, [
    [instructor, 'instructor'],
    ...students.map((student) => [student, 'student'] as [TestAccount, 'student']),
  ])
  await signInAs(server, instructor)
  const folder = await callAs(server, instructor, 'POST', '/self/folders', { title: 'Biology', localFolderId: 'x' })
  return { instructor, students, folderId: folder.json.data.id }
}

/** Who holds a grant of the role on the scene's folder, as the server says. */
export async function grantedIds(server: LocalServer, scene: SharingScene, role = 'viewer'): Promise<string[]> {
  const answer = await callAs(
    server,
    scene.instructor,
    'GET',
    `/self/folders/${scene.folderId}/access${role === 'author' ? '?role=author' : ''}`,
  )
  return (answer.json.data.grants as { userId: string }[]).map((grant) => grant.userId).sort()
}
