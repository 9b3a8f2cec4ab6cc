/** "1h 30m", "1m 0s", "59s"; null for no duration, so the row is left out. */
export function formatCompactDuration(ms: number | null | undefined): string | null {
  if (!ms) return null
  if (ms >= 3_600_000) return `${Math.floor(ms / 3_600_000)}h ${Math.floor((ms % 3_600_000) / 60_000)}m`
  if (ms >= 60_000) return `${Math.floor(ms / 60_000)}m ${Math.floor((ms % 60_000) / 1000)}s`
  return `${Math.floor(ms / 1000)}s`
}
