import { Plus, type LucideIcon } from 'lucide-react'
import { Button, TableCell, TableRow } from '../../../ui'

export interface EmptyStateProps {
  title: string
  description: string
  actionLabel?: string
  onAction?: () => void
  actionIcon?: LucideIcon
  secondaryActionLabel?: string
  onSecondaryAction?: () => void
  secondaryActionIcon?: LucideIcon
  colSpan?: number
  variant?: 'table' | 'grid'
}

/** What an empty list shows in place of its rows. */
export function EmptyState({
  title,
  description,
  actionLabel = '',
  onAction = () => {},
  actionIcon: ActionIcon = Plus,
  secondaryActionLabel = '',
  onSecondaryAction,
  secondaryActionIcon: SecondaryIcon = Plus,
  colSpan,
  variant = 'table',
}: EmptyStateProps) {
  const block = (
    <div className="flex flex-col items-center gap-2 py-10 text-center">
      <p className="font-bold">{title}</p>
      <p className="text-sm text-muted-foreground">{description}</p>
      {(actionLabel || secondaryActionLabel) && (
        <div className="mt-2 flex flex-wrap justify-center gap-2">
          {actionLabel && (
            <Button variant="secondary" onClick={onAction}>
              <ActionIcon aria-hidden="true" />
              {actionLabel}
            </Button>
          )}
          {secondaryActionLabel && (
            <Button variant="outline" onClick={onSecondaryAction}>
              <SecondaryIcon aria-hidden="true" />
              {secondaryActionLabel}
            </Button>
          )}
        </div>
      )}
    </div>
  )
  if (variant === 'grid') return <div className="col-span-full">{block}</div>
  return (
    <TableRow className="border-0 hover:bg-transparent">
      <TableCell colSpan={colSpan}>{block}</TableCell>
    </TableRow>
  )
}
