export function LoadingState() {
  return (
    <div role="status" aria-label="Loading" className="flex min-h-screen items-center justify-center bg-background">
      <span className="sr-only">Loading…</span>
    </div>
  )
}
