import type { User } from '../records'

export function isNoteTaker(user: User | null | undefined): boolean {
  return user?.role === 'Worker'
}

export function isInstructor(user: User | null | undefined): boolean {
  const type = user?.meta?.orrisfieldAdmin?.user_type
  return typeof type === 'string' && type.trim().toLowerCase() === 'instructor'
}
