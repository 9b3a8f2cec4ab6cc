import { MonitorIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { z } from 'zod'
import { useTranslation } from 'react-i18next'
import { invoke } from '../../core/host'
import { FormDialog } from '../../ui'

const captureSource = z.object({
  id: z.string(),
  name: z.string(),
  source_type: z.enum(['screen', 'window']),
  thumbnail: z.string().nullable(),
  width: z.number(),
  height: z.number(),
})
export type CaptureSource = z.infer<typeof captureSource>

export interface ScreenSourcePickerProps {
  open: boolean
  /** The picked source's id, or null when the user cancels. */
  onPick: (sourceId: string | null) => void
}

/** The desktop's share picker: the host's screens and windows with their thumbnails. */
export function ScreenSourcePicker({ open, onPick }: ScreenSourcePickerProps) {
  const { t } = useTranslation()
  const [sources, setSources] = useState<CaptureSource[] | null>(null)
  const [failure, setFailure] = useState<string | null>(null)
  const [chosen, setChosen] = useState<string | null>(null)
  useEffect(() => {
    if (!open) return
    let alive = true
    setSources(null)
    setFailure(null)
    invoke('list_capture_sources')
      .then((answer) => z.array(captureSource).parse(answer))
      .then((list) => {
        if (!alive) return
        setSources(list)
        setChosen(list[0]?.id ?? null)
      })
      .catch((error: unknown) => alive && setFailure(error instanceof Error ? error.message : String(error)))
    return () => {
      alive = false
    }
  }, [open])

  return (
    <FormDialog
      open={open}
      onOpenChange={(next) => !next && onPick(null)}
      icon={MonitorIcon}
      title={t('recording.chooseSourceTitle')}
      description={t('recording.chooseSourceDescription')}
      submitLabel={t('recording.share')}
      cancelLabel={t('common.cancel')}
      submitDisabled={chosen === null}
      onSubmit={(event) => {
        event.preventDefault()
        if (chosen) onPick(chosen)
      }}
    >
      {failure ? (
        <p role="alert" className="text-sm text-destructive">
          {failure}
        </p>
      ) : null}
      {sources === null && !failure ? (
        <p className="text-sm text-muted-foreground">{t('recording.lookingForSources')}</p>
      ) : null}
      <div
        role="radiogroup"
        aria-label={t('recording.sources')}
        className="grid max-h-96 grid-cols-2 gap-2 overflow-y-auto"
      >
        {sources?.map((source) => (
          <button
            key={source.id}
            type="button"
            role="radio"
            aria-checked={chosen === source.id}
            onClick={() => setChosen(source.id)}
            className={`flex flex-col gap-1 rounded-md border p-2 text-left text-xs ${chosen === source.id ? 'border-primary ring-2 ring-primary' : ''}`}
          >
            {source.thumbnail ? (
              <img src={source.thumbnail} alt="" className="aspect-video w-full object-contain" />
            ) : null}
            <span className="truncate">{source.name}</span>
          </button>
        ))}
      </div>
    </FormDialog>
  )
}
