import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { Toaster } from 'sonner'
import { installLayoutStubs } from '../../test/render'
import { setLogThreshold } from '../../core/logger'
import type { Student, StudentInviteRequest } from '../../core/records'
import { type LocalServer, withLocalServer } from '../../test/localServer'
import { inviteStudents } from '../api/peopleApi'
import { grantedIds, sharingScene, type SharingScene } from '../testing/sharingScene'
import { ShareOwner } from '../testing/ShareOwner'
import { BulkInviteDialog } from './BulkInviteDialog'
import { InviteStudentDialog } from './InviteStudentDialog'
import { legacyWorkbook, spreadsheetFile, studentRows, templateHeader } from './testing'

let server: LocalServer
let scene: SharingScene

withLocalServer((started) => (server = started))
beforeEach(async () => {
  installLayoutStubs()
  setLogThreshold('silent')
  scene = await sharingScene(server, ['Ann'])
})
afterEach(async () => {
  vi.restoreAllMocks()
  await server.api('DELETE', '/__test/faults')
})

describe('InviteStudentDialog', () => {
  it.each([
    ['Nora Newcomer', ['Nora', 'Newcomer', '']],
    ['  nora@example.com ', ['', '', 'nora@example.com']],
    ['Nora', ['Nora', '', '']],
    ['Nora de Vries', ['', '', '']],
  ])('reads "%s" into the fields', (query, [first, last, email]) => {
    render(
      <InviteStudentDialog
        open
        onOpenChange={() => {}}
        initialQuery={query}
        onInvite={inviteStudents}
        onInvited={() => {}}
        onAlreadyInOrg={() => {}}
      />,
    )
    expect(screen.getByLabelText('First name')).toHaveValue(first)
    expect(screen.getByLabelText('Last name')).toHaveValue(last)
    expect(screen.getByLabelText('Email address')).toHaveValue(email)
  })

  it('invites someone the search did not find, who is then chosen, without saving the dialog around it', async () => {
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled())
    await user.type(screen.getByRole('combobox', { name: 'Search for users...' }), 'Nora Newcomer')
    expect(await screen.findByText('No users found for "Nora Newcomer"')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Add' }))
    const invite = await screen.findByRole('dialog', { name: 'Invite a user' })
    const send = within(invite).getByRole('button', { name: 'Send invite' })
    expect(send).toBeDisabled()
    await user.type(within(invite).getByLabelText('Email address'), ' Nora@Example.com{Enter}')
    expect(await screen.findByText('Invite sent to Nora Newcomer')).toBeInTheDocument()
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Invite a user' })).toBeNull())
    expect(within(screen.getByRole('complementary')).getByText('nora@example.com')).toBeInTheDocument()
    // Enter in the invitation form sent the invitation only.
    expect(await grantedIds(server, scene)).toEqual([])
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled()
  })

  it.each([
    [
      'an address already in the organisation',
      'member',
      'This email already has an account — use the search to add them to this folder.',
      false,
    ],
    ['a failing server', 'fault', 'Could not send invite. Please try again.', true],
  ])('answers %s', async (_, kind, text, staysOpen) => {
    const onInvited = vi.fn()
    const onAlreadyInOrg = vi.fn()
    const user = userEvent.setup({ delay: null })
    if (kind === 'fault')
      await server.api('POST', '/__test/faults', { method: 'POST', path: '/self/students/invite', status: 500 })
    const email = kind === 'member' ? scene.students[0]!.email : 'someone.new@example.com'
    function Owner() {
      const [open, setOpen] = useState(true)
      return (
        <>
          <output data-testid="open">{String(open)}</output>
          <InviteStudentDialog
            open={open}
            onOpenChange={setOpen}
            initialQuery={email}
            onInvite={inviteStudents}
            onInvited={onInvited}
            onAlreadyInOrg={onAlreadyInOrg}
          />
          <Toaster />
        </>
      )
    }
    render(<Owner />)
    await user.type(screen.getByLabelText('First name'), 'Some')
    await user.type(screen.getByLabelText('Last name'), 'One')
    await user.click(screen.getByRole('button', { name: 'Send invite' }))
    expect(await screen.findByText(text)).toBeInTheDocument()
    expect(screen.getByTestId('open')).toHaveTextContent(String(staysOpen))
    if (staysOpen) expect(screen.getByLabelText('First name')).toHaveValue('Some')
    expect(onAlreadyInOrg).toHaveBeenCalledTimes(staysOpen ? 0 : 1)
    expect(onInvited).not.toHaveBeenCalled()
  })
})

describe('BulkInviteDialog', () => {
  function Owner({
    onInvite = inviteStudents,
    onStudentsAdded = () => {},
  }: {
    onInvite?: (request: StudentInviteRequest) => ReturnType<typeof inviteStudents>
    onStudentsAdded?: (students: Student[]) => void
  }) {
    const [open, setOpen] = useState(true)
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          Reopen
        </button>
        <BulkInviteDialog open={open} onOpenChange={setOpen} onInvite={onInvite} onStudentsAdded={onStudentsAdded} />
        <Toaster />
      </>
    )
  }
  const upload = async (user: ReturnType<typeof userEvent.setup>, file: File) =>
    user.upload(screen.getByLabelText('Upload spreadsheet'), file)

  it.each([
    [
      'a file that is not a spreadsheet by name',
      async () => new File(['a,b'], 'list.csv'),
      "Could not read the file. Make sure it's a valid Excel file.",
    ],
    [
      'a legacy .xls workbook that is cut short',
      async () => new File([(await legacyWorkbook('students.xls')).subarray(0, 4096)], 'students.xls'),
      "Could not read the file. Make sure it's a valid Excel file.",
    ],
    [
      'a header alone',
      async () => spreadsheetFile({ Students: [templateHeader] }, 'EMPTY.XLSX'),
      'The file appears to be empty.',
    ],
    [
      'sixteen people',
      async () => spreadsheetFile({ Students: [templateHeader, ...studentRows(16)] }),
      'You can invite up to 15 students at a time. Split the list into smaller files and upload them one at a time.',
    ],
  ])('refuses %s', async (_, makeFile, text) => {
    const user = userEvent.setup({ delay: null, applyAccept: false })
    render(<Owner />)
    await upload(user, await makeFile())
    expect(await screen.findByRole('alert')).toHaveTextContent(text)
  })

  it('offers .xlsx and .xls workbooks', () => {
    render(<Owner />)
    expect(screen.getByLabelText('Upload spreadsheet')).toHaveAttribute('accept', '.xlsx,.xls')
    expect(screen.getByText('Drag and drop an Excel file here, or')).toBeInTheDocument()
  })

  it('previews the people of a legacy .xls workbook, its name in capitals', async () => {
    const user = userEvent.setup({ delay: null })
    render(<Owner />)
    await upload(user, new File([await legacyWorkbook('students.xls')], 'STUDENTS.XLS'))
    expect(await screen.findByText('11 users ready')).toBeInTheDocument()
    expect(screen.getByText('3 rows skipped')).toBeInTheDocument()
    expect(screen.getByText('zoe@example.com')).toBeInTheDocument()
  })

  it('accepts fifteen people', async () => {
    const user = userEvent.setup({ delay: null })
    render(<Owner />)
    await upload(user, await spreadsheetFile({ Students: [templateHeader, ...studentRows(15)] }))
    expect(await screen.findByRole('button', { name: 'Send 15 invites' })).toBeEnabled()
  })

  it('never shows the results of an invitation sent before it was closed', async () => {
    let release = () => {}
    const gate = new Promise<void>((resolve) => (release = resolve))
    const added: Student[][] = []
    const user = userEvent.setup({ delay: null })
    render(
      <Owner
        onInvite={async (request) => gate.then(() => inviteStudents(request))}
        onStudentsAdded={(students) => added.push(students)}
      />,
    )
    await upload(
      user,
      await spreadsheetFile({ Students: [templateHeader, ['Late', 'Comer', 'late.comer@example.com']] }),
    )
    await user.click(await screen.findByRole('button', { name: 'Send 1 invite' }))
    await user.keyboard('{Escape}')
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    await act(async () => release())
    await waitFor(() => expect(added).toHaveLength(1))
    expect(added[0]?.map((student) => student.email)).toEqual(['late.comer@example.com'])
    await user.click(screen.getByRole('button', { name: 'Reopen' }))
    expect(await screen.findByRole('button', { name: 'Download template' })).toBeInTheDocument()
    expect(screen.queryByText('1 user invited successfully')).toBeNull()
  })

  it('downloads the template in a browser', async () => {
    const clicked: HTMLAnchorElement[] = []
    // The download starts from a click event sent to a link that is never added to the page.
    vi.spyOn(HTMLAnchorElement.prototype, 'dispatchEvent').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this)
      return true
    })
    const created: Blob[] = []
    // jsdom has no object URLs.
    URL.createObjectURL = (blob: Blob) => {
      created.push(blob)
      return 'blob:template'
    }
    URL.revokeObjectURL = () => undefined
    const user = userEvent.setup({ delay: null })
    render(<Owner />)
    await user.click(screen.getByRole('button', { name: 'Download template' }))
    await waitFor(() => expect(clicked).toHaveLength(1))
    expect(clicked[0]?.href).toBe('blob:template')
    Reflect.deleteProperty(URL, 'createObjectURL')
    Reflect.deleteProperty(URL, 'revokeObjectURL')
    expect(clicked[0]?.download).toBe('QV_BulkInvite_Template.xlsx')
    expect(created[0]?.type).toBe('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet')
  })
})
