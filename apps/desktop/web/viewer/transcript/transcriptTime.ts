/** Transcript times below a million are seconds; from a million on they are already milliseconds. */
export function toMilliseconds(value: number): number {
  return value < 1_000_000 ? value * 1000 : value
}
