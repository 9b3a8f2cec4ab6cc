import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import {
  cn,
  focusRingClass,
  Input,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '../../ui'

export interface SpeakersEditorProps {
  speakers: readonly string[]
  speakerNames: Readonly<Record<string, string>>
  speakerColours: Readonly<Record<string, string>>
  speakerLabel: (key: string) => string
  colourOptions: readonly string[]
  onRenameSpeaker: (key: string, name: string) => void
  onColourSpeaker: (key: string, colour: string) => void
}

const collapsedCount = 5

function SpeakerRow({ speaker, props }: { speaker: string; props: SpeakersEditorProps }) {
  const { t } = useTranslation()
  const label = props.speakerLabel(speaker)
  const colour = props.speakerColours[speaker]
  return (
    <li className="flex items-center gap-2">
      <Popover>
        <PopoverTrigger asChild>
          <button
            type="button"
            aria-label={t('session.speakerColour')}
            className={cn('size-6 shrink-0 rounded-full border border-border', focusRingClass)}
            style={colour ? { background: colour } : undefined}
          />
        </PopoverTrigger>
        <PopoverContent align="start" className="w-auto max-w-[160px] flex-row flex-wrap gap-1.5">
          {props.colourOptions.map((option, index) => {
            const name = t('session.speakerColourOption', { number: index + 1 })
            const current = option === colour
            return (
              <Tooltip key={option}>
                <TooltipTrigger asChild>
                  <button
                    type="button"
                    aria-label={name}
                    aria-pressed={current}
                    onClick={() => props.onColourSpeaker(speaker, option)}
                    className={cn(
                      'size-6 rounded-full border border-border',
                      current && 'ring-2 ring-primary ring-offset-1',
                      focusRingClass,
                    )}
                    style={{ background: option }}
                  />
                </TooltipTrigger>
                <TooltipContent>{name}</TooltipContent>
              </Tooltip>
            )
          })}
        </PopoverContent>
      </Popover>
      <Input
        defaultValue={props.speakerNames[speaker] ?? label}
        placeholder={label}
        aria-label={label}
        onBlur={(event) => props.onRenameSpeaker(speaker, event.currentTarget.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') event.currentTarget.blur()
        }}
        className="h-8"
      />
    </li>
  )
}

/** Rename and recolour the transcript's speakers. */
export function SpeakersEditor(props: SpeakersEditorProps) {
  const { t } = useTranslation()
  const [expanded, setExpanded] = useState(false)
  const shown = expanded ? props.speakers : props.speakers.slice(0, collapsedCount)
  const hidden = props.speakers.length - collapsedCount
  return (
    <TooltipProvider>
      <div className="flex flex-col gap-2 border-t border-border pt-3">
        <h3 className="text-xs font-semibold text-muted-foreground">{t('session.speakers')}</h3>
        <ul className="flex flex-col gap-2">
          {shown.map((speaker) => (
            <SpeakerRow key={speaker} speaker={speaker} props={props} />
          ))}
        </ul>
        {hidden > 0 && (
          <button
            type="button"
            onClick={() => setExpanded(!expanded)}
            className={cn('self-start text-xs text-primary underline-offset-2 hover:underline', focusRingClass)}
          >
            {expanded ? t('session.showLessSpeakers') : t('session.showMoreSpeakers', { count: hidden })}
          </button>
        )}
      </div>
    </TooltipProvider>
  )
}
