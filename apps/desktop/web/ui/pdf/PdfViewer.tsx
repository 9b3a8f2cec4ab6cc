import {
  ChevronFirstIcon,
  ChevronLastIcon,
  ChevronLeftIcon,
  ChevronRightIcon,
  LayoutGridIcon,
  ZoomInIcon,
  ZoomOutIcon,
} from 'lucide-react'
import { memo, useState, type WheelEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Document, Page } from 'react-pdf'
import { Spinner } from '../kit/Spinner'
import { useElementSize } from '../panels/useElementSize'
import { focusRingClass } from '../kit/class-constants'
import { Tooltip, TooltipContent, TooltipTrigger } from '../kit/tooltip'
import { cn } from '../lib/cn'
import { PageOverview } from './PageOverview'
import { ToolbarIconButton } from './ToolbarIconButton'
import { pdfDocumentOptions } from './pdfWorker'
import { clampPage, defaultZoom, nextZoomStep, pageForWheel, pageWidthFor, pdfTooltipDelayMs } from './pdfViewRules'

export interface PdfViewerProps {
  /** An object URL or a server URL. */
  pdfUrl: string
}

// Before the scrolling area has been measured.
const unmeasuredWidth = 600

/** One PDF, one page at a time, with paging, seven zoom steps and an overview of every page. */
export const PdfViewer = memo(function PdfViewer({ pdfUrl }: PdfViewerProps) {
  const { t } = useTranslation()
  const [page, setPage] = useState(1)
  const [pageCount, setPageCount] = useState(0)
  const [loading, setLoading] = useState(true)
  const [zoom, setZoom] = useState(defaultZoom)
  const [measuredWidth, , areaRef] = useElementSize()
  const width = pageWidthFor(measuredWidth > 0 ? measuredWidth : unmeasuredWidth, zoom)

  const goTo = (target: number) => setPage(clampPage(target, pageCount))
  const atFirst = pageCount === 0 || page <= 1
  const atLast = pageCount === 0 || page >= pageCount

  const onWheel = (event: WheelEvent) => {
    const target = pageForWheel(event.deltaY, zoom, page, pageCount)
    if (target !== null) setPage(target)
  }

  return (
    <div className="flex h-full min-h-0 flex-col" data-pdf-viewer="">
      <div className="flex shrink-0 items-center gap-1 border-b border-border px-2 py-1">
        <ToolbarIconButton
          label={t('session.firstPage')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => goTo(1)}
          disabled={atFirst}
        >
          <ChevronFirstIcon aria-hidden="true" />
        </ToolbarIconButton>
        <ToolbarIconButton
          label={t('session.previousPage')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => goTo(page - 1)}
          disabled={atFirst}
        >
          <ChevronLeftIcon aria-hidden="true" />
        </ToolbarIconButton>
        <span className="min-w-14 text-center text-sm tabular-nums" data-testid="pdf-page-indicator">
          {loading ? '...' : `${page} / ${pageCount}`}
        </span>
        <ToolbarIconButton
          label={t('session.nextPage')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => goTo(page + 1)}
          disabled={atLast}
        >
          <ChevronRightIcon aria-hidden="true" />
        </ToolbarIconButton>
        <ToolbarIconButton
          label={t('session.lastPage')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => goTo(pageCount)}
          disabled={atLast}
        >
          <ChevronLastIcon aria-hidden="true" />
        </ToolbarIconButton>
        <PageOverview pdfUrl={pdfUrl} pageCount={pageCount} currentPage={page} onSelectPage={goTo}>
          <LayoutGridIcon aria-hidden="true" />
        </PageOverview>
        <span aria-hidden="true" className="mx-1 h-5 w-px bg-border" />
        <ToolbarIconButton
          label={t('session.zoomOut')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => setZoom((z) => nextZoomStep(z, 'out'))}
        >
          <ZoomOutIcon aria-hidden="true" />
        </ToolbarIconButton>
        <Tooltip delayDuration={pdfTooltipDelayMs}>
          <TooltipTrigger asChild>
            <button
              type="button"
              aria-label={t('session.resetZoom')}
              onClick={() => setZoom(defaultZoom)}
              className={cn('min-w-12 rounded-md px-1 text-sm tabular-nums hover:bg-muted', focusRingClass)}
              data-testid="pdf-zoom"
            >
              {zoom}%
            </button>
          </TooltipTrigger>
          <TooltipContent side="bottom">{t('session.resetZoom')}</TooltipContent>
        </Tooltip>
        <ToolbarIconButton
          label={t('session.zoomIn')}
          tooltipDelayMs={pdfTooltipDelayMs}
          onClick={() => setZoom((z) => nextZoomStep(z, 'in'))}
        >
          <ZoomInIcon aria-hidden="true" />
        </ToolbarIconButton>
      </div>
      <div ref={areaRef} onWheel={onWheel} className="min-h-0 flex-1 overflow-auto p-4" data-testid="pdf-scroll-area">
        <Document
          file={pdfUrl}
          options={pdfDocumentOptions}
          onLoadSuccess={(document) => {
            setPageCount(document.numPages)
            setLoading(false)
          }}
          loading={
            <div
              role="status"
              aria-live="polite"
              className="flex flex-col items-center gap-3 py-10 text-sm text-muted-foreground"
            >
              <Spinner className="size-8" />
              {t('session.loadingDocument')}
            </div>
          }
          error={
            <p role="alert" className="py-10 text-center text-sm text-muted-foreground">
              {t('session.documentLoadError')}
            </p>
          }
          className="flex w-max min-w-full justify-center"
        >
          <Page
            pageNumber={page}
            width={width}
            loading={
              <div className="flex items-center justify-center" style={{ width, height: (width * 11) / 8.5 }}>
                <Spinner className="size-8" />
              </div>
            }
            className="shadow-md"
          />
        </Document>
      </div>
    </div>
  )
})
