import { ChevronDownIcon, Loader2Icon } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MouseEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import { useTranscriptBuild } from './useTranscriptBuild'
import { wordIndexOfElementId, type BuiltTranscript, type TranscriptWord, type WordTiming } from './transcriptModel'
import { splitTranscriptHtml } from './transcriptChunks'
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
  const built = useTranscriptBuild({
    ...props,
    speakerLabelTemplate: t('session.speaker', { num: '{{num}}', interpolation: { escapeValue: false } }),
  })
  const scrollRef = useRef<HTMLDivElement>(null)
  const containerRef = useRef<HTMLDivElement>(null)
  const markerRef = useRef<TranscriptWordMarker | null>(null)
  const lastScrollCheck = useRef(Number.NEGATIVE_INFINITY)
  // The HTML on screen, null before its first part; complete once its last part is in.
  const [shown, setShown] = useState<{ html: string; complete: boolean } | null>(null)

  // The HTML goes on screen from the next frame on, replacing the container's whole content: a
  // screenful first, the rest appended a part a frame, so that a long transcript shows at once.
  useEffect(() => {
    setShown(null)
    markerRef.current = null
    if (!built.html) return
    const chunks = splitTranscriptHtml(built.html)
    let next = 0
    let wordsShown = 0
    let frame = 0
    const putNext = () => {
      const container = containerRef.current
      if (!container) return
      const chunk = chunks[next]!
      if (next === 0) {
        container.innerHTML = chunk.html
        markerRef.current = new TranscriptWordMarker(container, built.wordTimestamps)
      } else {
        container.insertAdjacentHTML('beforeend', chunk.html)
        markerRef.current?.arrived(wordsShown, wordsShown + chunk.words)
      }
      wordsShown += chunk.words
      next += 1
      const complete = next === chunks.length
      setShown({ html: built.html, complete })
      if (!complete) frame = requestAnimationFrame(putNext)
    }
    frame = requestAnimationFrame(putNext)
    return () => cancelAnimationFrame(frame)
  }, [built])
  const shownHtml = shown?.html ?? null

  const latest = useRef({ onAutoScrollChange, onSeek, built })
  latest.current = { onAutoScrollChange, onSeek, built }

  // Layout effect: a tick's marks are on screen when its commit ends. Each part that arrives
  // checks again, so an active word in a later part is scrolled to once it is there.
  useLayoutEffect(() => {
    const marker = markerRef.current
    if (!marker || shown === null || built.wordTimestamps.length === 0) return
    marker.markAt(currentTimeMs)
    if (!autoScroll || !scrollRef.current) return
    const now = performance.now()
    if (now - lastScrollCheck.current < autoScrollIntervalMs) return
    if (keepActiveWordInView(scrollRef.current)) lastScrollCheck.current = now
  }, [currentTimeMs, shown, built, autoScroll])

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
    const timings = latest.current.built.wordTimestamps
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
        {built.html ? (
          <>
            {shownHtml === null && <TranscriptSkeleton />}
            {/* Filled outside React: the words are one HTML string, marked by attributes only. */}
            <div
              ref={containerRef}
              onClick={onClick}
              hidden={shownHtml === null}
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
