import { PauseIcon, PlayIcon, Volume2Icon, XIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Spinner } from '../../ui'
import type { ReadAloudPlayerState } from './useReadAloudPlayer'

const roundButton = 'inline-flex size-7 items-center justify-center rounded-full hover:bg-accent disabled:opacity-60'

/** The pill over the panels while text is being read aloud. */
export function ReadAloudStatusStrip({ state }: { state: ReadAloudPlayerState }) {
  const { t } = useTranslation()
  if (!state.active) return null
  return (
    <div
      role="status"
      aria-live="polite"
      className="absolute bottom-4 left-1/2 z-20 flex max-w-[90%] -translate-x-1/2 items-center gap-2 rounded-full border bg-card px-2 py-1 text-sm shadow-md"
    >
      <button
        type="button"
        className={roundButton}
        onClick={state.toggle}
        disabled={state.loading}
        aria-label={t(state.isPlaying ? 'session.pause' : 'session.play')}
      >
        {state.loading ? (
          <Spinner className="size-4" />
        ) : state.isPlaying ? (
          <PauseIcon className="size-4" />
        ) : (
          <PlayIcon className="size-4" />
        )}
      </button>
      <Volume2Icon className="size-4 shrink-0" aria-hidden="true" />
      <span className="max-w-60 truncate">{state.sourceLabel}</span>
      {state.voiceName && <span className="rounded-full bg-muted px-2 py-0.5 text-xs">{state.voiceName}</span>}
      <button type="button" className={roundButton} onClick={state.stop} aria-label={t('common.close')}>
        <XIcon className="size-4" />
      </button>
    </div>
  )
}
