import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Document, Page } from 'react-pdf'
import { focusRingClass } from '../kit/class-constants'
import { Popover, PopoverContent, PopoverTrigger } from '../kit/popover'
import { cn } from '../lib/cn'
import { pdfDocumentOptions } from './pdfWorker'
import { ToolbarIconButton } from './ToolbarIconButton'
import { defaultOverviewSize, pdfTooltipDelayMs, resizedOverview, type OverviewSize } from './pdfViewRules'

export interface PageOverviewProps {
  pdfUrl: string
  pageCount: number
  currentPage: number
  onSelectPage: (page: number) => void
  children: ReactNode
}

const thumbnailWidth = 80

/** The overview button and its popover: a thumbnail of every page, resizable by its corner grip. */
export function PageOverview({ pdfUrl, pageCount, currentPage, onSelectPage, children }: PageOverviewProps) {
  const { t } = useTranslation()
  const [size, setSize] = useState<OverviewSize>(defaultOverviewSize)
  const endResize = useRef<(() => void) | null>(null)

  // A resize still running when the viewer goes away ends with it.
  useEffect(() => () => endResize.current?.(), [])

  const startResize = (event: ReactMouseEvent) => {
    event.preventDefault()
    const startX = event.clientX
    const startY = event.clientY
    const start = size
    const onMove = (move: MouseEvent) =>
      setSize(
        resizedOverview(start, move.clientX - startX, move.clientY - startY, window.innerWidth, window.innerHeight),
      )
    const stop = () => {
      document.removeEventListener('mousemove', onMove)
      document.removeEventListener('mouseup', stop)
      endResize.current = null
    }
    document.addEventListener('mousemove', onMove)
    document.addEventListener('mouseup', stop)
    endResize.current = stop
  }

  return (
    <Popover>
      <PopoverTrigger asChild>
        <ToolbarIconButton label={t('session.pageOverview')} tooltipDelayMs={pdfTooltipDelayMs}>
          {children}
        </ToolbarIconButton>
      </PopoverTrigger>
      <PopoverContent side="bottom" align="center" sideOffset={8} className="relative w-auto p-0">
        <div
          className="overflow-auto p-3"
          style={{ width: size.width, height: size.height, maxWidth: '80vw', maxHeight: '70vh' }}
          data-testid="pdf-overview"
        >
          <div className="grid justify-center gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, 88px)' }}>
            {Array.from({ length: pageCount }, (_, index) => index + 1).map((pageNumber) => {
              const current = pageNumber === currentPage
              return (
                <button
                  key={pageNumber}
                  type="button"
                  aria-current={current ? 'page' : undefined}
                  onClick={() => onSelectPage(pageNumber)}
                  className={cn(
                    'flex w-[88px] flex-col items-center gap-1 rounded-md p-1 hover:bg-muted',
                    current && 'bg-primary/15 ring-2 ring-primary',
                    focusRingClass,
                  )}
                >
                  <Document file={pdfUrl} options={pdfDocumentOptions} loading={null} error={null}>
                    <Page
                      pageNumber={pageNumber}
                      width={thumbnailWidth}
                      renderTextLayer={false}
                      renderAnnotationLayer={false}
                      loading={null}
                    />
                  </Document>
                  <span className={cn('text-xs', current && 'font-bold')}>{pageNumber}</span>
                </button>
              )
            })}
          </div>
        </div>
        <span
          aria-hidden="true"
          onMouseDown={startResize}
          className="absolute right-0 bottom-0 size-4 cursor-nwse-resize bg-[linear-gradient(135deg,transparent_50%,var(--color-border)_50%)]"
          data-testid="pdf-overview-grip"
        />
      </PopoverContent>
    </Popover>
  )
}
