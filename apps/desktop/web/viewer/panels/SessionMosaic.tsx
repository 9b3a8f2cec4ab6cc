import { LayoutGridIcon, XIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { Mosaic, MosaicWindow, type MosaicNode } from 'react-mosaic-component'
import { useTranslation } from 'react-i18next'
import type { LayoutNode } from '../../ui'
import { Button, cn, ErrorBoundary } from '../../ui'
import type { ViewerPanelId } from '../layout/savedLayout'
import { panelCatalogue, type PanelOption } from './panelCatalogue'

export interface TileParts {
  controls?: ReactNode
  content: ReactNode
  closable?: boolean
}

export interface SessionMosaicProps {
  layout: LayoutNode | null
  onChange: (layout: LayoutNode | null) => void
  renderTile: (id: ViewerPanelId) => TileParts
  onClose: (id: ViewerPanelId) => void
  className?: string
  empty: {
    availablePanels: PanelOption[]
    hasSavedLayout: boolean
    onShowDefault: () => void
    onLoadSaved: () => void
    onShowOnly: (id: ViewerPanelId) => void
  }
}

/** The fallback of a tile that failed to draw: the other tiles stay. */
function TileFailure({ title, onRetry }: { title: string; onRetry: () => void }) {
  const { t } = useTranslation()
  return (
    <div role="alert" className="flex h-full flex-col items-center justify-center gap-2 p-4 text-sm">
      <p>{t('session.panelFailed', { title })}</p>
      <button type="button" className="underline" onClick={onRetry}>
        {t('common.tryAgain')}
      </button>
    </div>
  )
}

export function SessionMosaic({ layout, onChange, renderTile, onClose, className, empty }: SessionMosaicProps) {
  const { t } = useTranslation()
  if (layout === null) {
    return (
      <div
        className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center"
        data-testid="panels-empty"
      >
        <LayoutGridIcon className="size-8 text-muted-foreground" aria-hidden="true" />
        <p className="font-medium">{t('session.allPanelsClosed')}</p>
        <p className="text-sm text-muted-foreground">{t('session.selectPanelsToShow')}</p>
        <div className="flex gap-2">
          <Button onClick={empty.onShowDefault}>{t('session.showDefaultPanels')}</Button>
          {empty.hasSavedLayout && (
            <Button variant="outline" onClick={empty.onLoadSaved}>
              {t('session.savedLayout')}
            </Button>
          )}
        </div>
        <div className="flex flex-wrap justify-center gap-1">
          {empty.availablePanels.map((panel) => (
            <Button key={panel.id} size="sm" variant="ghost" onClick={() => empty.onShowOnly(panel.id)}>
              {panel.label}
            </Button>
          ))}
        </div>
      </div>
    )
  }
  return (
    <Mosaic<string>
      className={cn('mosaic-theme', className)}
      value={layout as MosaicNode<string>}
      onChange={(next) => onChange(next as LayoutNode | null)}
      resize={{ minimumPaneSizePercentage: 10 }}
      renderTile={(id, path) => {
        const panelId = id as ViewerPanelId
        const entry = panelCatalogue[panelId]
        const title: string = entry ? t(entry.titleKey) : id
        const Icon = entry?.icon
        const parts = renderTile(panelId)
        return (
          <MosaicWindow<string>
            path={path}
            title={title}
            renderToolbar={() => (
              <div className="flex w-full items-center justify-between gap-2 px-3" data-panel-id={id}>
                <div className="flex min-w-0 items-center gap-2">
                  {Icon && <Icon className="size-4 shrink-0" aria-hidden="true" />}
                  <h2 className="truncate text-sm font-semibold">{title}</h2>
                </div>
                <div className="flex items-center gap-1">
                  {parts.controls}
                  {parts.closable !== false && (
                    <button
                      type="button"
                      className="inline-flex size-7 items-center justify-center rounded-md hover:bg-accent"
                      data-testid={`panel-close-${id}`}
                      aria-label={t('session.closePanelNamed', { name: title })}
                      title={t('session.closePanel')}
                      onClick={() => onClose(panelId)}
                    >
                      <XIcon className="size-4" aria-hidden="true" />
                    </button>
                  )}
                </div>
              </div>
            )}
          >
            <ErrorBoundary
              title={t('session.panelLoadFailed', { title })}
              fallback={(_error, reset) => <TileFailure title={title} onRetry={reset} />}
            >
              <div className="h-full" {...(entry?.surface ? { 'data-surface': entry.surface } : {})}>
                {parts.content}
              </div>
            </ErrorBoundary>
          </MosaicWindow>
        )
      }}
    />
  )
}
