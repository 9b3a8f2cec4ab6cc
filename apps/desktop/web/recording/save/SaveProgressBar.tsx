import { progressPercent, type SaveProgress } from './saveProgress'

/** The upload's share done, as a bar. */
export function SaveProgressBar({ progress }: { progress: SaveProgress }) {
  const percent = progressPercent(progress)
  return (
    <div
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      className="h-2 overflow-hidden rounded-full bg-muted"
    >
      <div className="h-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
    </div>
  )
}
