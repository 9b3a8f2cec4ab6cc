import { LoaderCircleIcon } from 'lucide-react'

export function BusyLabel({
  loading,
  label,
  loadingLabel,
}: {
  loading: boolean
  label: string
  loadingLabel?: string | undefined
}) {
  if (!loading) return <>{label}</>
  return (
    <>
      <LoaderCircleIcon className="size-4 animate-spin" aria-hidden="true" />
      {loadingLabel ?? label}
    </>
  )
}
