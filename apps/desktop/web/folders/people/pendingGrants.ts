import type { FolderAccessGrant, Student } from '../../core/records'

/** One person who is to have access once the dialog is saved. */
export interface PendingGrant {
  userId: string
}

export type PeopleMap = ReadonlyMap<string, Student>

export const noPeople: PeopleMap = new Map()

export function asStudent({ userId, firstName, lastName, email }: Student): Student {
  return { userId, firstName, lastName, email }
}

export function fullNameOf(person: Student): string {
  return `${person.firstName} ${person.lastName}`.trim()
}

export function isPending(pending: readonly PendingGrant[], userId: string): boolean {
  return pending.some((grant) => grant.userId === userId)
}

/** Removes a pending person, or appends one who is not pending. */
export function togglePending(pending: readonly PendingGrant[], userId: string): PendingGrant[] {
  return isPending(pending, userId) ? pending.filter((grant) => grant.userId !== userId) : [...pending, { userId }]
}

/** Appends, in order, the ids not already pending (each once). */
export function appendPending(pending: readonly PendingGrant[], userIds: readonly string[]): PendingGrant[] {
  const next = [...pending]
  for (const userId of userIds) if (!isPending(next, userId)) next.push({ userId })
  return next
}

/** Adds only people not yet known; the same map when nobody new came. */
export function addUnknownPeople(people: PeopleMap, students: readonly Student[]): PeopleMap {
  const fresh = students.filter((student) => !people.has(student.userId))
  if (fresh.length === 0) return people
  const next = new Map(people)
  for (const student of fresh) next.set(student.userId, asStudent(student))
  return next
}

/** Stores every given person, replacing what was known of them. */
export function storePeople(people: PeopleMap, students: readonly Student[]): PeopleMap {
  if (students.length === 0) return people
  const next = new Map(people)
  for (const student of students) next.set(student.userId, asStudent(student))
  return next
}

/** The pending people the map knows, in pending order. */
export function selectedPeople(pending: readonly PendingGrant[], people: PeopleMap): Student[] {
  return pending.flatMap((grant) => {
    const person = people.get(grant.userId)
    return person ? [person] : []
  })
}

export interface AccessChange {
  toGrant: PendingGrant[]
  toRevoke: FolderAccessGrant[]
}

export function accessChange(existing: readonly FolderAccessGrant[], pending: readonly PendingGrant[]): AccessChange {
  const existingIds = new Set(existing.map((grant) => grant.userId))
  const pendingIds = new Set(pending.map((grant) => grant.userId))
  return {
    toGrant: pending.filter((grant) => !existingIds.has(grant.userId)),
    toRevoke: existing.filter((grant) => !pendingIds.has(grant.userId)),
  }
}

/**
 * The pending set once the grants have loaded: the loaded people, then whoever was added
 * while they loaded.
 */
export function pendingAfterLoad(
  grants: readonly FolderAccessGrant[],
  addedMeanwhile: readonly PendingGrant[],
): PendingGrant[] {
  return appendPending(
    grants.map((grant) => ({ userId: grant.userId })),
    addedMeanwhile.map((grant) => grant.userId),
  )
}

/**
 * The pending set after a save that partly failed and a reload: the reloaded grants without
 * the removals asked for, then the additions asked for. Failed changes stay to be tried again.
 */
export function pendingAfterPartialFailure(
  reloaded: readonly FolderAccessGrant[],
  change: AccessChange,
): PendingGrant[] {
  const removed = new Set(change.toRevoke.map((grant) => grant.userId))
  return appendPending(
    reloaded.filter((grant) => !removed.has(grant.userId)).map((grant) => ({ userId: grant.userId })),
    change.toGrant.map((grant) => grant.userId),
  )
}
