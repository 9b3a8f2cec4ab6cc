// The sign-in's expiry, checked at mount and every minute: warn once in the last five
// minutes, sign out once it has passed.

export const sessionExpiryCheckIntervalMs = 60_000
export const sessionExpiryWarningWindowMs = 300_000
export const sessionExpiryWarningDurationMs = 15_000

export type SessionExpiryAction =
  { kind: 'nothing' } | { kind: 'expired' } | { kind: 'warn'; minutes: number } | { kind: 'rearm' }

/** What one check does, given the refresh token's time left and whether it has warned. */
export function sessionExpiryAction(left: number | null, warned: boolean): SessionExpiryAction {
  if (left === null) return { kind: 'nothing' }
  if (left <= 0) return { kind: 'expired' }
  if (left <= sessionExpiryWarningWindowMs) {
    return warned ? { kind: 'nothing' } : { kind: 'warn', minutes: Math.ceil(left / 60_000) }
  }
  return { kind: 'rearm' }
}

// Fixed English in every locale.
export function sessionExpiryWarning(minutes: number): string {
  return `Your session expires in ${minutes} minute${minutes === 1 ? '' : 's'}. Save your work to avoid losing progress.`
}
