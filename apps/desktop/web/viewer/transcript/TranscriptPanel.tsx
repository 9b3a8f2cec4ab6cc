import { ChevronDownIcon, Loader2Icon } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MouseEvent } from 'react'
import { flushSync } from 'react-dom'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import { useTranscriptBuild } from './useTranscriptBuild'
import { wordIndexOfElementId, type BuiltTranscript, type TranscriptWord, type WordTiming } from './transcriptModel'
import { firstChunkChars, laterChunkChars, transcriptChunks } from './transcriptChunks'
import { TranscriptWordMarker } from './wordMarking'

export interface TranscriptPanelProps {
  abstract: string | null
  keywords: readonly string[] | null
  transcript: readonly TranscriptWord[]
  currentTimeMs: number
  showSpeakers: boolean
  showTimestamps: boolean
  autoScroll: boolean
  abstractOpen: boolean
  onAbstractOpenChange: (open: boolean) => void
  onAutoScrollChange: (on: boolean) => void
  onSeek: (timeMs: number) => void
  speakerNames: Readonly<Record<string, string>>
  speakerColours: Readonly<Record<string, string>>
  cachedTranscript?: BuiltTranscript | null
  onTranscriptBuilt?: (html: string, wordTimestamps: WordTiming[], detectedSpeakers: string[]) => void
  voiceGenerating?: boolean
}

const autoScrollIntervalMs = 2000
const manualScrollPauseMs = 5000
const keepInViewFraction = 0.2

/**
 * Scrolls the active word to the middle of the area when it has left the area's middle 60 %;
 * false when no active word is on screen to measure.
 */
function keepActiveWordInView(area: HTMLElement): boolean {
  const word = area.querySelector<HTMLElement>('[data-active-word]')
  if (!word) return false
  const box = word.getBoundingClientRect()
  const view = area.getBoundingClientRect()
  const margin = view.height * keepInViewFraction
  if (box.top >= view.top + margin && box.bottom <= view.bottom - margin) return true
  const offset = box.top - view.top - view.height / 2 + box.height / 2
  area.scrollTo({ top: area.scrollTop + offset, behavior: 'smooth' })
  return true
}

function TranscriptSkeleton() {
  return (
    <div aria-hidden="true" data-testid="transcript-skeleton" className="flex flex-col gap-5">
      {Array.from({ length: 8 }, (_, group) => (
        <div key={group} className="flex flex-col gap-2">
          <div className="h-3 w-11/12 animate-pulse rounded bg-muted" />
          <div className="h-3 w-full animate-pulse rounded bg-muted" />
          <div className="h-3 w-3/4 animate-pulse rounded bg-muted" />
        </div>
      ))}
    </div>
  )
}

export function TranscriptPanel(props: TranscriptPanelProps) {
  const {
    abstract,
    keywords,
    currentTimeMs,
    autoScroll,
    abstractOpen,
    onAbstractOpenChange,
    onAutoScrollChange,
    onSeek,
  } = props
  const { t } = useTranslation()
  const source = useTranscriptBuild({
    ...props,
    speakerLabelTemplate: t('session.speaker', { num: '{{num}}', interpolation: { escapeValue: false } }),
  })
  const scrollRef = useRef<HTMLDivElement>(null)
  const containerRef = useRef<HTMLDivElement>(null)
  const markerRef = useRef<TranscriptWordMarker | null>(null)
  // The timings of the words on screen, in order; it grows as the parts go in.
  const timingsRef = useRef<WordTiming[]>([])
  const lastScrollCheck = useRef(Number.NEGATIVE_INFINITY)
  // Null until the first part is on screen; complete once the last one is.
  const [shown, setShown] = useState<{ parts: number; complete: boolean } | null>(null)
  const latest = useRef({ onAutoScrollChange, onSeek, onTranscriptBuilt: props.onTranscriptBuilt })
  latest.current = { onAutoScrollChange, onSeek, onTranscriptBuilt: props.onTranscriptBuilt }

  // The HTML goes on screen from the next frame on, replacing the container's whole content: a
  // screenful first, then the rest built and appended a part a frame, so that a long transcript
  // shows at once. A fresh build is reported once all of it is on screen.
  useEffect(() => {
    setShown(null)
    markerRef.current = null
    timingsRef.current = []
    if (!source) return
    const chunks = transcriptChunks(source)
    const timings: WordTiming[] = []
    const html: string[] = []
    let frame = 0
    const putNext = () => {
      const container = containerRef.current
      if (!container) return
      const chunk = chunks.next(html.length === 0 ? firstChunkChars : laterChunkChars)
      if (chunk) {
        if (html.length === 0) {
          container.innerHTML = chunk.html
          timingsRef.current = timings
          markerRef.current = new TranscriptWordMarker(container, timings)
        } else container.insertAdjacentHTML('beforeend', chunk.html)
        html.push(chunk.html)
        for (const timing of chunk.timings) timings.push(timing)
      }
      const complete = chunks.done
      // Committed in this frame, so that the words are painted in the frame they went in.
      flushSync(() => setShown({ parts: html.length, complete }))
      if (!complete) frame = requestAnimationFrame(putNext)
      else if (source.kind === 'words')
        latest.current.onTranscriptBuilt?.(html.join(''), timings, [...chunks.detectedSpeakers])
    }
    frame = requestAnimationFrame(putNext)
    return () => cancelAnimationFrame(frame)
  }, [source])

  // Layout effect: a tick's marks are on screen when its commit ends. Each part that goes in
  // marks again, so words and an active word in a later part are marked, and scrolled to, once
  // they are there.
  useLayoutEffect(() => {
    const marker = markerRef.current
    if (!marker || shown === null || timingsRef.current.length === 0) return
    marker.markAt(currentTimeMs)
    if (!autoScroll || !scrollRef.current) return
    const now = performance.now()
    if (now - lastScrollCheck.current < autoScrollIntervalMs) return
    if (keepActiveWordInView(scrollRef.current)) lastScrollCheck.current = now
  }, [currentTimeMs, shown, autoScroll])

  const resumeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined)
  useEffect(() => () => clearTimeout(resumeTimer.current), [])
  const onWheel = useCallback(() => {
    latest.current.onAutoScrollChange(false)
    clearTimeout(resumeTimer.current)
    resumeTimer.current = setTimeout(() => latest.current.onAutoScrollChange(true), manualScrollPauseMs)
  }, [])

  const onClick = useCallback((event: MouseEvent<HTMLDivElement>) => {
    const span = (event.target as Element).closest?.('span[id]')
    if (!span || !event.currentTarget.contains(span)) return
    const index = wordIndexOfElementId(span.id)
    if (index === null) return
    const timings = timingsRef.current
    const word =
      timings[index]?.globalIndex === index ? timings[index] : timings.find((entry) => entry.globalIndex === index)
    if (!word) return
    latest.current.onSeek(word.startMs)
    latest.current.onAutoScrollChange(true)
  }, [])

  const hasAbstract = Boolean(abstract) || (keywords?.length ?? 0) > 0
  return (
    <section aria-label={t('session.transcriptPanelLabel')} className="relative flex h-full min-h-0 flex-col">
      {props.voiceGenerating && (
        <div
          role="status"
          aria-live="polite"
          className="absolute inset-0 z-10 flex items-center justify-center gap-2 bg-background/80 text-sm"
        >
          <Loader2Icon aria-hidden="true" className="size-4 animate-spin" />
          {t('session.voiceGenerating')}
        </div>
      )}
      <div
        ref={scrollRef}
        onWheel={onWheel}
        className="min-h-0 flex-1 overflow-y-auto px-4 py-3"
        data-testid="transcript-scroll"
      >
        {hasAbstract && (
          <div className="mb-4 rounded-lg border border-border">
            <button
              type="button"
              aria-expanded={abstractOpen}
              aria-controls="transcript-abstract-region"
              onClick={() => onAbstractOpenChange(!abstractOpen)}
              className={cn('flex w-full items-center justify-between px-3 py-2 text-sm font-semibold', focusRingClass)}
            >
              {t('session.abstractAndKeywords')}
              <ChevronDownIcon
                aria-hidden="true"
                className={cn('size-4 transition-transform', abstractOpen && 'rotate-180')}
              />
            </button>
            <div
              id="transcript-abstract-region"
              aria-hidden={!abstractOpen}
              inert={!abstractOpen}
              className={cn(
                'grid transition-[grid-template-rows] duration-300',
                abstractOpen ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]',
              )}
            >
              <div className="overflow-hidden">
                <div className="flex flex-col gap-3 px-3 pb-3 text-sm">
                  {abstract && <p>{abstract}</p>}
                  {keywords && keywords.length > 0 && (
                    <ul aria-label={t('session.keywords')} className="flex flex-wrap gap-1.5">
                      {keywords.map((keyword) => (
                        <li key={keyword} className="rounded-full bg-muted px-2.5 py-0.5 text-xs">
                          {keyword}
                        </li>
                      ))}
                    </ul>
                  )}
                </div>
              </div>
            </div>
          </div>
        )}
        {source ? (
          <>
            {shown === null && <TranscriptSkeleton />}
            {/* Filled outside React: the words are one HTML string, marked by attributes only. */}
            <div
              ref={containerRef}
              onClick={onClick}
              hidden={shown === null}
              aria-busy={shown !== null && !shown.complete}
              className="transcript-tiptap"
              data-testid="transcript-words"
            />
          </>
        ) : (
          <p className="text-sm text-muted-foreground italic">{t('session.noTranscript')}</p>
        )}
      </div>
    </section>
  )
}
