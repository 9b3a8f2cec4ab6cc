import type { TFunction } from 'i18next'
import { defaultVoiceId } from '../../core/stores'
import type { VoiceOption } from './VoicePickerDialog'

/** A reading voice as a session's voice list gives it. */
export interface ListedVoice {
  voiceId: string
  name?: string | undefined
  description?: string | undefined
  accents?: unknown
}

/**
 * A session's reading voices as the picker offers them. The recording's own voice goes under
 * its name in the display language, whatever the server calls it.
 */
export function readingVoiceOptions(voices: readonly ListedVoice[], t: TFunction): VoiceOption[] {
  return voices.map(({ voiceId, name, description, accents }) =>
    voiceId === defaultVoiceId
      ? { voiceId, name: t('session.originalAudio'), description: t('session.originalAudioDescription'), accents }
      : { voiceId, name: name ?? voiceId, description: description ?? '', accents },
  )
}
