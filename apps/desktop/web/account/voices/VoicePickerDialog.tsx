import { CheckIcon, PlayIcon, SquareIcon, XIcon } from 'lucide-react'
import { useEffect, useState, type RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogTitle,
  Spinner,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { useVoiceSamples } from './useVoiceSamples'

/** One voice the picker offers. */
export interface VoiceOption {
  voiceId: string
  name: string
  description: string
  /** Carried along from the server's list; not shown. */
  accents: unknown
}

export interface VoicePickerDialogProps {
  open: boolean
  onClose: () => void
  voices: readonly VoiceOption[]
  defaultVoiceId: string
  selectedVoiceId: string | null
  displayLanguageName: string
  displayLanguageCode?: string
  onConfirm: (voiceId: string) => void
  onPreviewVoice?: (voiceId: string) => Promise<string>
  returnFocusRef?: RefObject<HTMLElement | null>
}

/** Pick one voice, hearing a sample of each first; only confirming hands the choice back. */
export function VoicePickerDialog({
  open,
  onClose,
  voices,
  defaultVoiceId,
  selectedVoiceId,
  displayLanguageName,
  onConfirm,
  onPreviewVoice,
  returnFocusRef,
}: VoicePickerDialogProps) {
  const { t } = useTranslation()
  const inForce = selectedVoiceId ?? defaultVoiceId
  const [pending, setPending] = useState(inForce)
  const samples = useVoiceSamples(onPreviewVoice)
  const { stop } = samples

  // Every opening starts again from the caller's choice.
  useEffect(() => {
    if (open) setPending(inForce)
    else stop()
  }, [open, inForce, stop])

  const close = () => {
    stop()
    onClose()
  }
  const pendingVoice = voices.find((voice) => voice.voiceId === pending)
  const confirm = () => {
    if (!pendingVoice) return
    stop()
    onConfirm(pendingVoice.voiceId)
    onClose()
  }

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent
        className="gap-4 sm:max-w-[32rem]"
        onCloseAutoFocus={(event) => {
          const target = returnFocusRef?.current
          if (!target) return
          event.preventDefault()
          target.focus()
        }}
      >
        <div className="flex items-start justify-between gap-3">
          <div className="flex flex-col gap-1">
            <DialogTitle className="text-lg">{t('settings.chooseReadingVoice')}</DialogTitle>
            <DialogDescription>{t('settings.voicesAvailableIn', { language: displayLanguageName })}</DialogDescription>
          </div>
          <Button variant="ghost" size="icon-sm" aria-label={t('common.close')} onClick={close}>
            <XIcon />
          </Button>
        </div>
        <div
          role="listbox"
          aria-label={t('settings.chooseReadingVoice')}
          className="flex max-h-[360px] flex-col gap-1 overflow-y-auto"
        >
          {voices.map((voice) => {
            const chosen = voice.voiceId === pending
            const playing = samples.playingId === voice.voiceId
            const loading = samples.loadingId === voice.voiceId
            const sampleLabel = t(playing ? 'settings.voicePreviewStop' : 'settings.voicePreview', { name: voice.name })
            return (
              <div
                key={voice.voiceId}
                role="option"
                aria-selected={chosen}
                className={cn('flex items-center gap-3 rounded-lg px-2 py-2', chosen && 'bg-primary/10')}
              >
                <Tooltip>
                  <TooltipTrigger asChild>
                    <Button
                      variant="outline"
                      aria-label={sampleLabel}
                      aria-disabled={loading || !onPreviewVoice}
                      disabled={!onPreviewVoice}
                      onClick={() => {
                        if (!loading) void samples.toggle(voice.voiceId)
                      }}
                      className={cn('size-10 shrink-0 rounded-full p-0', loading && 'opacity-50')}
                    >
                      {loading ? (
                        <Spinner className="size-4" />
                      ) : playing ? (
                        <SquareIcon className="size-3.5 fill-current" />
                      ) : (
                        <PlayIcon className="size-4 fill-current" />
                      )}
                    </Button>
                  </TooltipTrigger>
                  <TooltipContent side="right" sideOffset={6}>
                    {sampleLabel}
                  </TooltipContent>
                </Tooltip>
                <button
                  type="button"
                  className="flex min-w-0 flex-1 flex-col items-start text-left outline-none focus-visible:ring-2 focus-visible:ring-ring"
                  aria-label={t('settings.selectVoice', { name: voice.name })}
                  onClick={() => setPending(voice.voiceId)}
                >
                  <span className="flex items-center gap-2">
                    <span className={cn('truncate font-medium', chosen && 'text-primary')}>{voice.name}</span>
                    {voice.voiceId === inForce && (
                      <span className="rounded-full bg-muted px-2 py-0.5 text-xs text-muted-foreground">
                        {t('settings.voiceDefault')}
                      </span>
                    )}
                  </span>
                  {voice.description && (
                    <span className="truncate text-xs text-muted-foreground">{voice.description}</span>
                  )}
                </button>
                {chosen && <CheckIcon aria-hidden="true" className="size-4 shrink-0 text-primary" />}
              </div>
            )
          })}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={close}>
            {t('common.cancel')}
          </Button>
          <Button disabled={!pendingVoice} onClick={confirm}>
            {pendingVoice ? t('settings.useVoice', { name: pendingVoice.name }) : t('settings.chooseReadingVoice')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
