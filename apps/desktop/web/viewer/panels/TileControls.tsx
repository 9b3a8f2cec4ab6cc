import { DownloadIcon, SlidersHorizontalIcon } from 'lucide-react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import type { TranscriptWord } from '../../sessions'
import { BusyButton, Label, Popover, PopoverContent, PopoverTrigger, Switch, speakerColourOptions } from '../../ui'
import { exportNotesDocx, exportPdf, exportTranscriptTxt } from '../../writing'
import { SpeakersEditor, speakerLabelNumber, speakersOf } from '../transcript'
import type { Exports } from './useExports'

const iconButton = 'inline-flex size-7 items-center justify-center rounded-md hover:bg-accent'

export interface TranscriptSwitches {
  showSpeakers: boolean
  showTimestamps: boolean
  autoScroll: boolean
}

export function TranscriptOptions(props: {
  switches: TranscriptSwitches
  onSwitchesChange: (switches: TranscriptSwitches) => void
  words: TranscriptWord[]
  title: string
  builtHtml: string | null
  speakers: {
    names: Record<string, string>
    colours: Record<string, string>
    onRename: (id: string, name: string) => void
    onRecolour: (id: string, colour: string) => void
  }
  readOnlyMode: boolean
  exports: Exports
}) {
  const { t } = useTranslation()
  const { switches, onSwitchesChange, words, title, builtHtml, exports } = props
  const speakerIds = speakersOf(words)
  const toggle = (name: keyof TranscriptSwitches, label: string) => (
    <div className="flex items-center justify-between gap-4">
      <Label htmlFor={`transcript-${name}`}>{label}</Label>
      <Switch
        id={`transcript-${name}`}
        checked={switches[name]}
        onCheckedChange={(on) => onSwitchesChange({ ...switches, [name]: on })}
      />
    </div>
  )
  const busy = exports.pending !== null
  return (
    <Popover>
      <PopoverTrigger className={iconButton} aria-label={t('session.transcriptOptions')}>
        <SlidersHorizontalIcon className="size-4" aria-hidden="true" />
      </PopoverTrigger>
      <PopoverContent className="flex w-72 flex-col gap-2">
        <p className="text-xs font-semibold">{t('session.displayOptions')}</p>
        {toggle('showSpeakers', t('session.showSpeakerLabels'))}
        {toggle('showTimestamps', t('session.showTimestampLabels'))}
        {toggle('autoScroll', t('session.autoScroll'))}
        {speakerIds.length > 0 && !props.readOnlyMode && (
          <SpeakersEditor
            speakers={speakerIds}
            speakerNames={props.speakers.names}
            speakerColours={props.speakers.colours}
            speakerLabel={(id) => t('session.speaker', { num: speakerLabelNumber(id) })}
            colourOptions={speakerColourOptions}
            onRenameSpeaker={props.speakers.onRename}
            onColourSpeaker={props.speakers.onRecolour}
          />
        )}
        {words.length > 0 && (
          <>
            <hr />
            <button
              type="button"
              disabled={busy}
              onClick={() =>
                void exports.run('transcript-text', 'transcript as text', () => exportTranscriptTxt(words, title))
              }
            >
              {t('session.downloadTranscriptAsText')}
            </button>
            {builtHtml !== null && (
              <>
                <BusyButton
                  label={t('session.downloadTranscriptAsPdf')}
                  busyLabel={t('session.exporting')}
                  busy={exports.pending === 'transcript-pdf'}
                  disabled={busy}
                  onClick={() =>
                    void exports.run('transcript-pdf', 'transcript as PDF', () =>
                      exportPdf(builtHtml, `${title} - Transcript`),
                    )
                  }
                />
                <BusyButton
                  label={t('session.downloadTranscriptAsDocx')}
                  busyLabel={t('session.exporting')}
                  busy={exports.pending === 'transcript-docx'}
                  disabled={busy}
                  onClick={() =>
                    void exports.run('transcript-docx', 'transcript as DOCX', () =>
                      exportNotesDocx(builtHtml, `${title} - Transcript`),
                    )
                  }
                />
              </>
            )}
          </>
        )}
      </PopoverContent>
    </Popover>
  )
}

export function NotesDownloadMenu({
  getNotesHtml,
  title,
  exports,
}: {
  getNotesHtml: () => string | null
  title: string
  exports: Exports
}) {
  const { t } = useTranslation()
  const busy = exports.pending !== null
  const start = (id: string, what: string, action: (html: string) => Promise<void>) => () => {
    const notesHtml = getNotesHtml()
    if (!notesHtml) {
      toast.error(t('session.noNotesToExport'))
      return
    }
    void exports.run(id, what, () => action(notesHtml))
  }
  return (
    <Popover>
      <PopoverTrigger className={iconButton} aria-label={t('session.downloadNotes')}>
        <DownloadIcon className="size-4" aria-hidden="true" />
      </PopoverTrigger>
      <PopoverContent className="flex w-56 flex-col gap-1">
        <BusyButton
          label={t('session.downloadAsPdf')}
          busyLabel={t('session.exporting')}
          busy={exports.pending === 'notes-pdf'}
          disabled={busy}
          onClick={start('notes-pdf', 'notes as PDF', (html) => exportPdf(html, title))}
        />
        <BusyButton
          label={t('session.downloadAsDocx')}
          busyLabel={t('session.exporting')}
          busy={exports.pending === 'notes-docx'}
          disabled={busy}
          onClick={start('notes-docx', 'notes as DOCX', (html) => exportNotesDocx(html, `${title} - Notes`))}
        />
      </PopoverContent>
    </Popover>
  )
}
