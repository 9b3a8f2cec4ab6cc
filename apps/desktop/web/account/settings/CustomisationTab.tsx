import { MonitorIcon, MoonIcon, PlayIcon, SquareIcon, SunIcon, type LucideIcon } from 'lucide-react'
import { useEffect, useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { BulletStyle, DateFormat, TextSize } from '../../core/stores'
import {
  applyTheme,
  cn,
  followSystemTheme,
  getStoredTheme,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Spinner,
  type Theme,
} from '../../ui'
import { useVoiceSamples } from '../voices/useVoiceSamples'
import { displayLanguageName } from '../../i18n'
import { readingVoiceOptions, type ListedVoice } from '../voices/readingVoiceOptions'
import { VoicePickerDialog } from '../voices/VoicePickerDialog'
import { displayLanguageFlags } from './displayLanguageFlags'

/** The open session's reading voices as the server lists them; the tab names them. */
export interface ReadingVoiceList {
  voices: ListedVoice[]
  defaultVoiceId: string
}

export interface CustomisationTabProps {
  displayLanguage: string
  displayLanguages: readonly { label: string; code: string }[]
  onDisplayLanguageChange: (code: string) => void
  dateFormat: DateFormat
  dateFormats: readonly { value: DateFormat; label: string; example: string }[]
  onDateFormatChange: (value: DateFormat) => void
  textSize: TextSize
  textSizes: readonly { value: TextSize; scale: number }[]
  onTextSizeChange: (value: TextSize) => void
  bulletStyle: BulletStyle
  bulletStyles: readonly { value: BulletStyle; glyph: string; listStyle: string; content: string }[]
  onBulletStyleChange: (value: BulletStyle) => void
  readingVoiceId?: string | null
  onReadingVoiceChange?: (voiceId: string) => void
  onGetReadingVoices?: () => Promise<ReadingVoiceList>
  onPreviewVoice?: (voiceId: string) => Promise<string>
}

const themeChoices: readonly { value: Theme; icon: LucideIcon }[] = [
  { value: 'light', icon: SunIcon },
  { value: 'dark', icon: MoonIcon },
  { value: 'system', icon: MonitorIcon },
]

function Setting({ title, description, children }: { title: string; description: string; children: ReactNode }) {
  return (
    <section className="flex min-w-[200px] flex-1 flex-col gap-2">
      <div>
        <h4 className="font-medium">{title}</h4>
        <p className="text-sm text-muted-foreground">{description}</p>
      </div>
      {children}
    </section>
  )
}

/** A labelled select of a setting; a stored value outside its choices shows no current choice. */
function ChoiceSelect<V extends string>({
  label,
  value,
  onChange,
  choices,
}: {
  label: string
  value: V
  onChange: (value: V) => void
  choices: readonly { value: V; content: ReactNode }[]
}) {
  return (
    <Select
      value={choices.some((choice) => choice.value === value) ? value : undefined}
      onValueChange={(next) => onChange(next as V)}
    >
      <SelectTrigger aria-label={label}>
        <SelectValue />
      </SelectTrigger>
      <SelectContent position="popper" side="bottom">
        {choices.map((choice) => (
          <SelectItem key={choice.value} value={choice.value}>
            <span className="flex items-center gap-2">{choice.content}</span>
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
}

const noVoices: ReadingVoiceList = { voices: [], defaultVoiceId: '' }

/** The reading voices of the open session, asked for again whenever the way to ask changes. */
function useVoiceList(onGetReadingVoices: CustomisationTabProps['onGetReadingVoices']) {
  const [state, setState] = useState({ list: noVoices, loading: false })
  useEffect(() => {
    if (!onGetReadingVoices) {
      setState({ list: noVoices, loading: false })
      return
    }
    // An answer for a handler that has changed, or for a closed tab, is dropped.
    let current = true
    setState((previous) => ({ list: previous.list, loading: true }))
    onGetReadingVoices().then(
      (answer) => {
        if (current)
          setState({ list: { voices: answer.voices, defaultVoiceId: answer.defaultVoiceId }, loading: false })
      },
      () => {
        // The card then shows the default voice and the picker an empty list.
        if (current) setState({ list: noVoices, loading: false })
      },
    )
    return () => {
      current = false
    }
  }, [onGetReadingVoices])
  return { ...state.list, loading: state.loading }
}

/** Theme, reading voice, display language, date format, text size and bullets. */
export function CustomisationTab(props: CustomisationTabProps) {
  const { t, i18n } = useTranslation()
  const [theme, setTheme] = useState<Theme>(getStoredTheme)
  const [pickerOpen, setPickerOpen] = useState(false)
  const list = useVoiceList(props.onGetReadingVoices)
  const { defaultVoiceId, loading } = list
  // Named at every drawing, so that the recording's own voice follows a change of language.
  const voices = readingVoiceOptions(list.voices, t)
  const preview = useVoiceSamples(props.onPreviewVoice)

  // While "System" is chosen and this tab shows, the look follows the system.
  useEffect(() => (theme === 'system' ? followSystemTheme() : undefined), [theme])

  const languageLabel = displayLanguageName(props.displayLanguage, props.displayLanguage)
  const currentId = props.readingVoiceId ?? defaultVoiceId
  const currentVoice = voices.find((voice) => voice.voiceId === currentId)
  const previewState = preview.loadingId !== null ? 'loading' : preview.playingId !== null ? 'playing' : 'idle'

  const chooseTheme = (choice: Theme) => {
    setTheme(choice)
    applyTheme(choice)
  }
  const chooseLanguage = (code: string) => {
    props.onDisplayLanguageChange(code)
    void i18n.changeLanguage(code)
  }
  const pressPreview = () => {
    if (!currentVoice || currentVoice.voiceId === defaultVoiceId || !props.onPreviewVoice) return
    void preview.toggle(currentVoice.voiceId)
  }

  return (
    <div className="flex flex-col gap-6">
      <div>
        <h3 className="text-lg font-semibold">{t('settings.customisationTitle')}</h3>
        <p className="text-sm text-muted-foreground">{t('settings.customisationDescription')}</p>
      </div>

      <section className="flex flex-col gap-2">
        <h4 className="font-medium">{t('settings.theme')}</h4>
        <div className="grid grid-cols-1 gap-2 sm:grid-cols-3">
          {themeChoices.map(({ value, icon: Icon }) => (
            <button
              key={value}
              type="button"
              aria-pressed={theme === value}
              onClick={() => chooseTheme(value)}
              className={cn(
                'flex items-start gap-3 rounded-lg border border-border p-3 text-left hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
                theme === value && 'border-primary bg-primary/5',
              )}
            >
              <Icon aria-hidden="true" className="mt-0.5 size-4 shrink-0" />
              <span className="flex flex-col">
                <span className="text-sm font-medium">{t(`settings.${value}`)}</span>
                <span className="text-xs text-muted-foreground">{t(`settings.${value}Description`)}</span>
              </span>
            </button>
          ))}
        </div>
      </section>

      {props.onGetReadingVoices && (
        <section className="flex flex-col gap-2" aria-busy={loading}>
          <div>
            <h4 className="font-medium">{t('settings.readingVoice')}</h4>
            <p className="text-sm text-muted-foreground">{t('settings.readingVoiceDescription')}</p>
          </div>
          <div className="flex items-center gap-3 rounded-lg border border-border p-3">
            <button
              type="button"
              aria-label={t('settings.previewVoice')}
              disabled={loading}
              onClick={pressPreview}
              className="flex size-10 shrink-0 items-center justify-center rounded-full border border-border hover:bg-accent disabled:opacity-50"
            >
              {loading || previewState === 'loading' ? (
                <Spinner className="size-4" />
              ) : previewState === 'playing' ? (
                <SquareIcon aria-hidden="true" className="size-3.5 fill-current" />
              ) : (
                <PlayIcon aria-hidden="true" className="size-4 fill-current" />
              )}
            </button>
            <div className="flex min-w-0 flex-1 flex-col">
              <span className="flex flex-wrap items-center gap-2">
                <span className="font-medium" data-testid="reading-voice-name">
                  {currentVoice?.name ?? t('settings.readingVoiceDefault')}
                </span>
                <span className="rounded-full bg-muted px-2 py-0.5 text-xs text-muted-foreground">
                  {t('settings.defaultForLanguage', { language: languageLabel })}
                </span>
              </span>
              {currentVoice?.description && (
                <span className="truncate text-xs text-muted-foreground">{currentVoice.description}</span>
              )}
            </div>
            <button
              type="button"
              className="text-sm font-medium text-link hover:underline"
              onClick={() => setPickerOpen(true)}
            >
              {t('settings.changeVoice')}
            </button>
          </div>
          <VoicePickerDialog
            open={pickerOpen}
            onClose={() => setPickerOpen(false)}
            voices={voices}
            defaultVoiceId={defaultVoiceId}
            selectedVoiceId={props.readingVoiceId ?? null}
            displayLanguageName={languageLabel}
            displayLanguageCode={props.displayLanguage}
            onConfirm={(voiceId) => {
              props.onReadingVoiceChange?.(voiceId)
              setPickerOpen(false)
            }}
            onPreviewVoice={props.onPreviewVoice}
          />
        </section>
      )}

      <div className="flex flex-wrap gap-6">
        <Setting title={t('settings.displayLanguage')} description={t('settings.displayLanguageDescription')}>
          <ChoiceSelect
            label={t('settings.selectDisplayLanguage')}
            value={props.displayLanguage}
            onChange={chooseLanguage}
            choices={props.displayLanguages.map((language) => ({
              value: language.code,
              content: (
                <>
                  {displayLanguageFlags[language.code] && (
                    <img
                      src={displayLanguageFlags[language.code]}
                      alt=""
                      aria-hidden="true"
                      width={40}
                      className="h-auto w-5 rounded-sm object-cover"
                    />
                  )}
                  <span>{language.label}</span>
                  <span className="text-xs text-muted-foreground">{language.code}</span>
                </>
              ),
            }))}
          />
        </Setting>
        <Setting title={t('settings.dateFormat')} description={t('settings.dateFormatDescription')}>
          <ChoiceSelect
            label={t('settings.selectDateFormat')}
            value={props.dateFormat}
            onChange={props.onDateFormatChange}
            choices={props.dateFormats.map((format) => ({
              value: format.value,
              content: (
                <>
                  <span>{format.label}</span>
                  <span className="text-xs text-muted-foreground">{format.example}</span>
                </>
              ),
            }))}
          />
        </Setting>
      </div>

      <div className="flex flex-wrap gap-6">
        <Setting title={t('settings.textSize')} description={t('settings.textSizeDescription')}>
          <ChoiceSelect
            label={t('settings.selectTextSize')}
            value={props.textSize}
            onChange={props.onTextSizeChange}
            choices={props.textSizes.map((size) => ({
              value: size.value,
              content: t(`settings.textSize_${size.value}`),
            }))}
          />
        </Setting>
        <Setting title={t('settings.bulletStyle')} description={t('settings.bulletStyleDescription')}>
          <ChoiceSelect
            label={t('settings.selectBulletStyle')}
            value={props.bulletStyle}
            onChange={props.onBulletStyleChange}
            choices={props.bulletStyles.map((style) => ({
              value: style.value,
              content: (
                <>
                  <span aria-hidden="true" className="w-4 text-center">
                    {style.glyph}
                  </span>
                  {t(`settings.bulletStyle_${style.value}`)}
                </>
              ),
            }))}
          />
        </Setting>
      </div>
    </div>
  )
}
