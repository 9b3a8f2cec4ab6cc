// Each ended sign-in session has its own number, so late answers can tell they are stale.
let logoutEpoch = 0

export function getLogoutEpoch(): number {
  return logoutEpoch
}

export function raiseLogoutEpoch(): void {
  logoutEpoch += 1
}
