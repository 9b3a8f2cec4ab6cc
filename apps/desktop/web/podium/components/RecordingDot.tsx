import { cn } from '../../ui'

/** The pulsing red dot of a running recording; decoration only. */
export function RecordingDot({ className }: { className?: string }) {
  return (
    <span
      aria-hidden="true"
      className={cn('inline-block size-3 shrink-0 rounded-full bg-status-error motion-safe:animate-pulse', className)}
    />
  )
}
