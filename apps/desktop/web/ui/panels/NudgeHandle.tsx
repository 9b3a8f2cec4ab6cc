import { ArrowDownIcon, ArrowLeftIcon, ArrowRightIcon, ArrowUpIcon, MoveIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { focusRingClass } from '../kit/class-constants'
import { cn } from '../lib/cn'
import { BarButton } from './BarButton'
import type { NudgeDirection } from './nudge'

export type { NudgeDirection }

export interface NudgeHandleProps {
  nudgeMode: boolean
  onNudgeModeChange: (on: boolean) => void
  onNudge: (direction: NudgeDirection) => void
  className?: string
}

/** The grip a floating bar is dragged by; pressed, it shows four arrows that nudge the bar. */
export function NudgeHandle({ nudgeMode, onNudgeModeChange, onNudge, className }: NudgeHandleProps) {
  const { t } = useTranslation()
  const arrow = (direction: NudgeDirection, label: string, Icon: typeof ArrowUpIcon, place: string) => (
    <button
      type="button"
      aria-label={label}
      onClick={() => onNudge(direction)}
      className={cn(
        'absolute flex size-6 items-center justify-center rounded-full bg-card shadow',
        place,
        focusRingClass,
      )}
    >
      <Icon aria-hidden="true" className="size-3.5" />
    </button>
  )
  const label = nudgeMode ? t('session.stopMovingToolbar') : t('session.moveToolbar')
  return (
    <div className="relative">
      <BarButton
        label={label}
        tooltip={label}
        pressed={nudgeMode}
        onClick={() => onNudgeModeChange(!nudgeMode)}
        className={cn('cursor-grab', className)}
        attributes={{ 'data-drag-handle': true }}
      >
        <MoveIcon aria-hidden="true" />
      </BarButton>
      {nudgeMode && (
        <>
          {arrow('up', t('session.moveToolbarUp'), ArrowUpIcon, '-top-6 left-1/2 -translate-x-1/2')}
          {arrow('down', t('session.moveToolbarDown'), ArrowDownIcon, '-bottom-6 left-1/2 -translate-x-1/2')}
          {arrow('left', t('session.moveToolbarLeft'), ArrowLeftIcon, 'top-1/2 -left-6 -translate-y-1/2')}
          {arrow('right', t('session.moveToolbarRight'), ArrowRightIcon, 'top-1/2 -right-6 -translate-y-1/2')}
        </>
      )}
    </div>
  )
}
