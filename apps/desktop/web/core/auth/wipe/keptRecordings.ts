// Whose unsent recordings a forced sign-out kept, for the rest of this page's life.
let owner: string | null = null

export function noteKeptRecordings(userId: string | null): void {
  owner = userId
}

/** True when the user now signing in is the one whose recordings were kept. */
export function ownsKeptRecordings(userId: string | null): boolean {
  return userId !== null && userId === owner
}

export function forgetKeptRecordings(): void {
  owner = null
}
