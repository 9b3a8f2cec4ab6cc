import { XIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Mosaic, MosaicWindow, type MosaicNode } from 'react-mosaic-component'
import type { LayoutNode } from '../../ui'
import { Button, ToolbarIconButton } from '../../ui'
import { minPanePercent, minPanePx, reopenOrder, type RecordingPanelId } from './recordingPanels'

// The tiles add a 6 px gutter to their pixel minimum; our theme draws them without margins, so
// this lets a dragged divider stop where the pane is exactly the least width.
const tileGutterPx = 6

export interface RecordingPanelView {
  title: string
  icon: ReactNode
  /** Header actions, before the close button. */
  actions?: ReactNode
  content: ReactNode
}

export interface RecordingMosaicProps {
  layout: LayoutNode | null
  onChange: (layout: LayoutNode | null) => void
  panels: Partial<Record<RecordingPanelId, RecordingPanelView>>
  onClose: (panel: RecordingPanelId) => void
  onOpen: (panel: RecordingPanelId) => void
}

/** The recording's panels tiled side by side or stacked, moved by their headers and resized by their edges. */
export function RecordingMosaic({ layout, onChange, panels, onClose, onOpen }: RecordingMosaicProps) {
  const { t } = useTranslation()

  if (layout === null) {
    return (
      <div
        className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center"
        data-testid="all-panels-closed"
      >
        <p className="font-medium">{t('session.allPanelsClosed')}</p>
        <p className="text-sm text-muted-foreground">{t('session.selectPanelsToShow')}</p>
        <div className="flex flex-wrap justify-center gap-2">
          {reopenOrder.map((id) => {
            const panel = panels[id]
            if (!panel) return null
            return (
              <Button key={id} variant="outline" onClick={() => onOpen(id)}>
                {panel.icon}
                {panel.title}
              </Button>
            )
          })}
        </div>
      </div>
    )
  }

  return (
    <Mosaic<RecordingPanelId>
      className="mosaic-theme"
      value={layout as MosaicNode<RecordingPanelId>}
      onChange={(next) => onChange(next as LayoutNode | null)}
      resize={{ minimumPaneSizePercentage: minPanePercent, minimumPaneSizePx: minPanePx - tileGutterPx }}
      renderTile={(id, path) => {
        const panel = panels[id]
        if (!panel) return <div />
        return (
          <MosaicWindow<RecordingPanelId>
            path={path}
            title={panel.title}
            draggable
            renderToolbar={() => (
              <div className="flex h-full w-full items-center gap-2 px-3" data-panel-header={id}>
                <span aria-hidden="true" className="shrink-0 text-muted-foreground [&_svg]:size-4">
                  {panel.icon}
                </span>
                <span className="min-w-0 flex-1 truncate text-sm font-medium">{panel.title}</span>
                {panel.actions}
                <ToolbarIconButton
                  label={t('session.closePanelNamed', { name: panel.title })}
                  className="size-7"
                  onClick={() => onClose(id)}
                >
                  <XIcon aria-hidden="true" />
                </ToolbarIconButton>
              </div>
            )}
          >
            <section aria-label={panel.title} data-panel={id} className="h-full min-h-0 overflow-auto">
              {panel.content}
            </section>
          </MosaicWindow>
        )
      }}
    />
  )
}
