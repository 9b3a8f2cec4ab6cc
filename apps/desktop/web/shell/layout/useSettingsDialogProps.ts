import { useMemo } from 'react'
import {
  defaultVoiceId,
  bulletStyles,
  dateFormats,
  textSizes,
  useReadingVoiceStore,
  useUiPreferencesStore,
} from '../../core/stores'
import { displayLanguages } from '../../i18n'
import { releaseNotesMarkdown, type SettingsDialogProps, parseReleaseNotes } from '../../account'
import { getVoiceSample, listUploadVoices } from '../../sessions'
import { changePasswordForSettings, updateLocationForSettings } from './accountActions'

// Read once, when the module loads.
const releases = parseReleaseNotes(releaseNotesMarkdown)

// Preview clips are numbered 0 to 17.
const voiceSampleCount = 18

/** Everything the settings dialog is given, from the stores. */
export function useSettingsDialogProps(
  dismissalLocked: boolean,
  onReplayTour: () => void,
): Omit<SettingsDialogProps, 'user'> {
  const preferences = useUiPreferencesStore()
  const voiceByLanguage = useReadingVoiceStore((state) => state.voiceByLanguage)
  const setVoiceForLanguage = useReadingVoiceStore((state) => state.setVoiceForLanguage)
  const { displayLanguage, currentSessionUploadId } = preferences

  const onGetReadingVoices = useMemo(() => {
    if (!currentSessionUploadId) return undefined
    return async () => ({ voices: await listUploadVoices(currentSessionUploadId), defaultVoiceId })
  }, [currentSessionUploadId])

  return {
    open: preferences.settingsOpen,
    onOpenChange: (open) => preferences.setSettingsOpen(open),
    initialTab: preferences.settingsTab,
    displayLanguage,
    displayLanguages,
    onDisplayLanguageChange: preferences.setDisplayLanguage,
    dateFormat: preferences.dateFormat,
    dateFormats,
    onDateFormatChange: preferences.setDateFormat,
    textSize: preferences.textSize,
    textSizes,
    onTextSizeChange: preferences.setTextSize,
    bulletStyle: preferences.bulletStyle,
    bulletStyles,
    onBulletStyleChange: preferences.setBulletStyle,
    releases,
    onChangePassword: changePasswordForSettings,
    onUpdateLocation: updateLocationForSettings,
    onReplayTour,
    dismissalLocked,
    readingVoiceId: Object.hasOwn(voiceByLanguage, displayLanguage) ? (voiceByLanguage[displayLanguage] ?? null) : null,
    onReadingVoiceChange: (voiceId) => setVoiceForLanguage(displayLanguage, voiceId),
    onGetReadingVoices,
    onPreviewVoice: (voiceId) => getVoiceSample(voiceId, Math.floor(Math.random() * voiceSampleCount)),
  }
}
