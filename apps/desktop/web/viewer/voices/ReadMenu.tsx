import { useState, type RefObject } from 'react'
import { ChevronDownIcon, SparklesIcon, Volume2Icon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Spinner, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import { PlaybackTimeLabel } from '../playback/PlaybackTimeReaders'
import type { ReadingVoiceStatus } from './useReadingVoices'

export interface ReadMenuProps {
  triggerRef?: RefObject<HTMLButtonElement | null>
  readingVoiceName: string | null
  readingVoiceStatus?: ReadingVoiceStatus
  generating: boolean
  onRequestReadingVoice?: () => boolean
  onUseOriginalAudio?: () => boolean
  onChangeReadingVoice?: () => void
  startPlayback: (fromStart: boolean) => void
  deferPlayback: (fromStart: boolean) => void
}

const menuItem = 'flex w-full flex-col items-start rounded-md px-2 py-1.5 text-left text-sm hover:bg-accent'
const linkButton = 'text-xs font-medium text-primary underline-offset-2 hover:underline disabled:opacity-50'

/** The transcript tile's "Read" menu: read the transcript in the chosen voice, or offer to make it first. */
export function ReadMenu(props: ReadMenuProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  const [dubPrompt, setDubPrompt] = useState<{ fromStart: boolean } | null>(null)
  const name = props.readingVoiceName

  const close = () => {
    setOpen(false)
    setDubPrompt(null)
  }
  // True from an action means the media will change: playback waits for it.
  const playAfter = (mediaChanges: boolean, fromStart: boolean) =>
    mediaChanges ? props.deferPlayback(fromStart) : props.startPlayback(fromStart)

  const takeOffer = (fromStart: boolean, action?: () => boolean) => {
    playAfter(action?.() ?? false, fromStart)
    close()
  }

  const readTranscript = (fromStart: boolean) => {
    if (!name) {
      props.startPlayback(fromStart)
    } else if (props.generating || props.readingVoiceStatus === 'processing') {
      props.deferPlayback(fromStart)
    } else if (props.readingVoiceStatus === 'ready') {
      playAfter(props.onRequestReadingVoice?.() ?? false, fromStart)
    } else {
      setDubPrompt({ fromStart })
      return
    }
    close()
  }

  const statusText =
    props.readingVoiceStatus === 'ready'
      ? t('session.voiceDubReady')
      : props.readingVoiceStatus === 'processing'
        ? t('session.voiceGenerating')
        : t('session.voiceDubNotGenerated')

  return (
    <Popover open={open} onOpenChange={(next) => (next ? setOpen(true) : close())}>
      <PopoverTrigger
        ref={props.triggerRef}
        className="inline-flex h-7 items-center gap-1 rounded-md px-2 text-xs hover:bg-accent"
        title={t('session.readAloud')}
      >
        {props.generating ? (
          <>
            <Spinner className="size-3.5" />
            {t('session.voiceGenerating')}
          </>
        ) : (
          <>
            <Volume2Icon className="size-3.5" aria-hidden="true" />
            {t('session.readAloud')}
            <ChevronDownIcon className="size-3.5" aria-hidden="true" />
          </>
        )}
      </PopoverTrigger>
      <PopoverContent align="end" className="w-72 gap-1">
        {dubPrompt ? (
          <div role="group" aria-label={t('session.readAloud')} className="flex flex-col gap-1">
            <p className="px-2 py-1 text-sm">{t('session.dubPromptMessage', { name: name ?? '' })}</p>
            <button
              type="button"
              className={menuItem}
              onClick={() => takeOffer(dubPrompt.fromStart, props.onRequestReadingVoice)}
            >
              <span className="flex items-center gap-1.5">
                <SparklesIcon className="size-3.5" aria-hidden="true" />
                {t('session.generateReadingVoice', { name: name ?? '' })}
              </span>
            </button>
            <button
              type="button"
              className={menuItem}
              onClick={() => takeOffer(dubPrompt.fromStart, props.onUseOriginalAudio)}
            >
              {t('session.continueWithOriginal')}
            </button>
            {props.onChangeReadingVoice && (
              <button
                type="button"
                className={menuItem}
                onClick={() => {
                  close()
                  props.onChangeReadingVoice?.()
                }}
              >
                {t('session.chooseVoiceForTranscript')}
              </button>
            )}
          </div>
        ) : (
          <>
            <button type="button" className={menuItem} onClick={() => readTranscript(true)}>
              {t('session.readWholeTranscript')}
            </button>
            <button type="button" className={menuItem} onClick={() => readTranscript(false)}>
              {t('session.readFromCurrentPosition')}
              <span className="text-xs text-muted-foreground">
                <PlaybackTimeLabel />
              </span>
            </button>
            {(name || props.onChangeReadingVoice || props.generating) && (
              <div className="mt-1 flex flex-col gap-1 border-t px-2 pt-2">
                <div className="flex items-center gap-1.5 text-xs">
                  {props.generating ? (
                    <Spinner className="size-3.5" />
                  ) : (
                    <Volume2Icon className="size-3.5" aria-hidden="true" />
                  )}
                  <span aria-live="polite" className="flex-1">
                    {props.generating
                      ? t('session.voiceGenerating')
                      : t('session.voiceLabel', { name: name ?? t('session.originalAudio') })}
                  </span>
                  {props.onChangeReadingVoice && (
                    <button
                      type="button"
                      className={linkButton}
                      disabled={props.generating}
                      onClick={props.onChangeReadingVoice}
                    >
                      {t('session.changeVoice')}
                    </button>
                  )}
                </div>
                {name && !props.generating && (
                  <div className="flex items-center justify-between gap-2 text-xs text-muted-foreground">
                    <span>{statusText}</span>
                    <button
                      type="button"
                      className={linkButton}
                      onClick={() => {
                        props.onUseOriginalAudio?.()
                        close()
                      }}
                    >
                      {t('session.switchToOriginal')}
                    </button>
                  </div>
                )}
              </div>
            )}
          </>
        )}
      </PopoverContent>
    </Popover>
  )
}
