import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { DraggableToolbar } from '../../shell/panels/useDraggableToolbar'
import { AudioVisualiser } from '../visualiser/AudioVisualiser'

export interface FloatingControlsProps {
  drag: DraggableToolbar
  analyserNode: AnalyserNode | null
  compact: boolean
  children: ReactNode
}

/** The floating control bar's section over the whole view, centred low until dragged or nudged. */
export function FloatingControls({ drag, analyserNode, compact, children }: FloatingControlsProps) {
  const { t } = useTranslation()
  const { toolbarPos } = drag
  const placed = toolbarPos === null ? { left: '50%', bottom: '15%', transform: 'translateX(-50%)' } : { left: toolbarPos.x, top: toolbarPos.y }
  return (
    <section
      ref={drag.toolbarRef}
      aria-label={t('recording.controls')}
      title={t('recording.controls')}
      onMouseDown={drag.handleToolbarDragStart}
      className="absolute z-50 flex max-w-[calc(100vw-1rem)] flex-col items-center gap-1"
      style={placed}
      data-testid="floating-controls"
    >
      {!compact && (
        <div className="pointer-events-none h-6 w-full sm:h-12 md:h-24" aria-hidden="true">
          <AudioVisualiser analyserNode={analyserNode} />
        </div>
      )}
      {children}
    </section>
  )
}
