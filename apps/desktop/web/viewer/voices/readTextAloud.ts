import { toast } from 'sonner'
import type { TFunction } from 'i18next'
import { maxReadAloudChars } from '../../core/records'
import type { ReadAloudPlayerState } from './useReadAloudPlayer'

export type SynthesizeForReading = (text: string) => Promise<{ audioBase64: string }>

/** Reads notes or a selection once, in the reading voice, through the read-aloud player. */
export function readTextAloud(
  text: string,
  sourceLabel: string,
  deps: { onReadAloud?: SynthesizeForReading; player: ReadAloudPlayerState; voiceName: string | null; t: TFunction },
): void {
  const { onReadAloud, player, voiceName, t } = deps
  if (!onReadAloud) return
  const trimmed = text.trim()
  if (!trimmed) {
    toast.error(t('session.noNotesToRead'))
    return
  }
  // Characters as the server counts them: code points.
  if (Array.from(trimmed).length > maxReadAloudChars) {
    toast.error(t('session.readAloudTooLong', { max: maxReadAloudChars }))
    return
  }
  const fetchUrl = async () => `data:audio/mpeg;base64,${(await onReadAloud(trimmed)).audioBase64}`
  void player.request(fetchUrl, sourceLabel, voiceName).then((started) => {
    if (!started) toast.error(t('aiTools.requestFailed'))
  })
}
