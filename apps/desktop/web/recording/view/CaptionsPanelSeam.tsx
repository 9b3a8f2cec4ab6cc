import { LoaderCircleIcon, MicIcon, SquareIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { LiveCaptioning } from '../../captions'
import { cn, focusRingClass, formatDurationSeconds, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import type { RecordingState } from '../engine/recordingTypes'

export interface CaptionsPanelSeamProps {
  captions: LiveCaptioning
  recordingState: RecordingState
  elapsedSeconds: number
}

/** The live captions of the recording: the blocks so far, the partial line, the status and the start/stop button. */
export function CaptionsPanelSeam({ captions, recordingState, elapsedSeconds }: CaptionsPanelSeamProps) {
  const { t } = useTranslation()
  const { liveCaptionActive: active, liveCaptionConnecting: connecting, captionBlocks, captionPartial } = captions
  const recording = recordingState === 'recording'
  const running = active || connecting
  const inert = !running && !recording
  const empty = captionBlocks.length === 0 && captionPartial === '' && !connecting
  const tooltip = running
    ? t('recording.stopCaptioning')
    : recording
      ? t('recording.captionsStartHint')
      : t('recording.captionsNeedsRecording')

  return (
    <div className="flex h-full min-h-0 flex-col" data-seam="live-captions">
      <div ref={captions.captionScrollRef} className="min-h-0 flex-1 overflow-y-auto p-4" data-testid="caption-blocks">
        {empty ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
            <p className="font-medium">{t('recording.captionsEmptyTitle')}</p>
            <p className="text-sm text-muted-foreground">
              {recording ? t('recording.captionsEmptyDescription') : t('recording.captionsNeedsRecording')}
            </p>
          </div>
        ) : (
          <ol className="flex flex-col gap-2">
            {connecting && captionBlocks.length === 0 && (
              <li role="status" aria-live="polite" className="flex items-center gap-2 text-sm text-muted-foreground">
                <LoaderCircleIcon aria-hidden="true" className="size-4 animate-spin" />
                {t('recording.captionsStarting')}
              </li>
            )}
            {captionBlocks.map((block, index) => (
              <CaptionLine
                key={index}
                seconds={block.elapsedSeconds}
                className={block.isTag ? 'font-mono italic text-muted-foreground' : undefined}
                data-caption-block={block.isTag ? 'tag' : 'caption'}
              >
                {block.text}
              </CaptionLine>
            ))}
            {captionPartial !== '' && (
              <CaptionLine
                seconds={elapsedSeconds}
                className="italic text-muted-foreground"
                data-caption-block="partial"
              >
                {captionPartial}
              </CaptionLine>
            )}
          </ol>
        )}
      </div>
      <footer className="flex items-center justify-between gap-3 border-t border-border px-4 py-2 text-sm">
        <span className="flex items-center gap-2 text-muted-foreground" data-testid="caption-status">
          {connecting ? (
            <>
              <LoaderCircleIcon aria-hidden="true" className="size-4 animate-spin" />
              {t('recording.captionsConnecting')}
            </>
          ) : active ? (
            <>
              <span aria-hidden="true" className="size-2 animate-pulse rounded-full bg-red-500" />
              {t('recording.captionsLive')}
            </>
          ) : !recording ? (
            t('recording.captionsNeedsRecording')
          ) : null}
        </span>
        <Tooltip delayDuration={400}>
          <TooltipTrigger asChild>
            <button
              type="button"
              aria-disabled={inert}
              onClick={inert ? undefined : () => void captions.toggleLiveCaption()}
              className={cn(
                'inline-flex shrink-0 items-center gap-2 rounded-full border border-border px-3 py-1.5 font-medium hover:bg-muted',
                inert && 'cursor-not-allowed opacity-50 hover:bg-transparent',
                focusRingClass,
              )}
            >
              {running ? (
                <SquareIcon aria-hidden="true" className="size-4" />
              ) : (
                <MicIcon aria-hidden="true" className="size-4" />
              )}
              {running ? t('recording.stopCaptioning') : t('recording.startCaptioning')}
            </button>
          </TooltipTrigger>
          <TooltipContent side="top">{tooltip}</TooltipContent>
        </Tooltip>
      </footer>
    </div>
  )
}

function CaptionLine({
  seconds,
  className,
  children,
  ...attributes
}: { seconds: number | undefined; className?: string; children: string } & Record<`data-${string}`, string>) {
  return (
    <li className="grid grid-cols-[3.5rem_1fr] gap-3" {...attributes}>
      <span className="text-right text-xs tabular-nums text-muted-foreground">
        {seconds === undefined ? '' : formatDurationSeconds(seconds)}
      </span>
      <span className={cn('whitespace-pre-wrap', className)}>{children}</span>
    </li>
  )
}
