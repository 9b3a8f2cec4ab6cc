import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { DraggableToolbar } from '../../ui'
import { AudioVisualiser } from '../visualiser/AudioVisualiser'

export interface FloatingControlsProps {
  drag: DraggableToolbar
  /** The level drawn above the bar; left out, no level is drawn. */
  analyserNode?: AnalyserNode | null
  compact: boolean
  /** How far above the view's bottom the bar's bottom edge sits until it is moved. */
  lift?: string
  children: ReactNode
}

/**
 * The floating control bar's section over the whole view, centred low until dragged or nudged.
 * Only the bar takes the pointer: the level above it and the gap between them are see-through,
 * so what lies under them (a panel's buttons) stays clickable.
 */
export function FloatingControls({ drag, analyserNode, compact, lift = '15%', children }: FloatingControlsProps) {
  const { t } = useTranslation()
  const { toolbarPos } = drag
  const placed =
    toolbarPos === null
      ? { left: '50%', bottom: lift, transform: 'translateX(-50%)' }
      : { left: toolbarPos.x, top: toolbarPos.y }
  return (
    <section
      ref={drag.toolbarRef}
      aria-label={t('recording.controls')}
      title={t('recording.controls')}
      onMouseDown={drag.handleToolbarDragStart}
      className="pointer-events-none absolute z-50 flex w-max max-w-[calc(100vw-1rem)] flex-col items-stretch gap-1"
      style={placed}
      data-testid="floating-controls"
    >
      {!compact && analyserNode !== undefined && (
        <div className="pointer-events-none h-6 w-full sm:h-12 md:h-24" aria-hidden="true">
          <AudioVisualiser analyserNode={analyserNode} />
        </div>
      )}
      <div className="pointer-events-auto">{children}</div>
    </section>
  )
}
