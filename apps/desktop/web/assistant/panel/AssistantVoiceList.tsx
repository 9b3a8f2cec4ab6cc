// The agent's voices with their samples, chosen in a dialog of the panel's own.
import { PauseIcon, PlayIcon } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { AgentVoice } from '../../core/auth'
import { createLogger } from '../../core/logger'
import { Button, cn, FormDialog } from '../../ui'

const log = createLogger('StudyAssistant')

export interface AssistantVoiceListProps {
  open: boolean
  onClose: () => void
  voices: readonly AgentVoice[]
  defaultVoiceId: string
  selectedVoiceId: string
  onConfirm: (voiceId: string) => void
  onPreviewVoice?: (voiceId: string) => Promise<string>
}

export function AssistantVoiceList({
  open,
  onClose,
  voices,
  defaultVoiceId,
  selectedVoiceId,
  onConfirm,
  onPreviewVoice,
}: AssistantVoiceListProps) {
  const { t } = useTranslation()
  const [chosen, setChosen] = useState(selectedVoiceId || defaultVoiceId)
  const [previewing, setPreviewing] = useState<string | null>(null)
  const audio = useRef<HTMLAudioElement | null>(null)

  const stopPreview = () => {
    audio.current?.pause()
    audio.current = null
    setPreviewing(null)
  }

  useEffect(() => {
    if (open) setChosen(selectedVoiceId || defaultVoiceId)
    else stopPreview()
  }, [open, selectedVoiceId, defaultVoiceId])

  useEffect(() => () => audio.current?.pause(), [])

  const preview = async (voiceId: string) => {
    if (previewing === voiceId) return stopPreview()
    stopPreview()
    if (!onPreviewVoice) return
    setPreviewing(voiceId)
    try {
      const element = new Audio(await onPreviewVoice(voiceId))
      audio.current = element
      element.onended = () => setPreviewing((current) => (current === voiceId ? null : current))
      await element.play()
    } catch (cause) {
      log.warn('Voice sample failed', cause)
      setPreviewing(null)
    }
  }

  return (
    <FormDialog
      open={open}
      onOpenChange={(next) => !next && onClose()}
      title={t('session.assistantVoice')}
      onSubmit={(event) => {
        event.preventDefault()
        onConfirm(chosen)
        onClose()
      }}
    >
      <div
        role="radiogroup"
        aria-label={t('session.assistantVoice')}
        className="flex max-h-80 flex-col gap-1 overflow-y-auto"
      >
        {voices.map((voice) => {
          const selected = voice.voiceId === chosen
          const playing = previewing === voice.voiceId
          return (
            <div
              key={voice.voiceId}
              className={cn(
                'flex items-center gap-2 rounded-md border px-3 py-2',
                selected && 'border-primary bg-primary/5',
              )}
            >
              <button
                type="button"
                role="radio"
                aria-checked={selected}
                aria-label={t('session.ttsSelectVoice', { name: voice.name })}
                className="flex min-w-0 flex-1 flex-col items-start text-left"
                onClick={() => setChosen(voice.voiceId)}
              >
                <span className="truncate text-sm font-medium">{voice.name}</span>
                {voice.description && (
                  <span className="truncate text-xs text-muted-foreground">{voice.description}</span>
                )}
              </button>
              {onPreviewVoice && (
                <Button
                  type="button"
                  variant="ghost"
                  size="icon"
                  aria-label={t(playing ? 'session.ttsVoicePreviewStop' : 'session.ttsVoicePreview', {
                    name: voice.name,
                  })}
                  onClick={() => void preview(voice.voiceId)}
                >
                  {playing ? <PauseIcon /> : <PlayIcon />}
                </Button>
              )}
            </div>
          )
        })}
      </div>
    </FormDialog>
  )
}
