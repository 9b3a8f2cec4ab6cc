// Whether the captioner is in the room: the collaboration server stamps the room with its
// own clock while a captioner is connected, so a reader compares that stamp with the
// server's clock (its own clock plus the offset its token answer gave), never with a
// second machine's clock.

export const presenceWindowMs = 12_000
export const presenceCheckMs = 6_000

export function captionerPresent(lastSeen: unknown, serverNow: number): boolean {
  const stamp = Number(typeof lastSeen === 'string' ? lastSeen : '0')
  if (!Number.isFinite(stamp) || stamp <= 0) return false
  return serverNow - stamp < presenceWindowMs
}

export function isSessionEnded(flag: unknown): boolean {
  return flag === 'true'
}
