import { LoaderCircleIcon } from 'lucide-react'
import { cn } from '../lib/cn'

export function Spinner({ className }: { className?: string }) {
  return <LoaderCircleIcon aria-hidden="true" className={cn('size-12 animate-spin text-primary', className)} />
}
