import { saveBlob } from '../../core/host'
import type { TranscriptWord } from '../../sessions'

/** The label of a speaker id: a number plus 1, a text's trailing digits plus 1, else the text itself. */
export function speakerLabel(speakerId: number | string): string {
  if (typeof speakerId === 'number') return String(speakerId + 1)
  const digits = /(\d+)$/.exec(speakerId)
  return digits ? String(Number(digits[1]) + 1) : speakerId
}

/** The transcript as plain text: the title underlined, a line per change of speaker, one blank between words. */
export function transcriptText(words: readonly TranscriptWord[], title: string): string {
  let text = `${title}\n${'='.repeat(title.length)}\n\n`
  let lastSpeaker: string | undefined
  let lineStarted = false
  for (const word of words) {
    if (word.speaker_id !== undefined && String(word.speaker_id) !== lastSpeaker) {
      lastSpeaker = String(word.speaker_id)
      text += `\n[Speaker ${speakerLabel(word.speaker_id)}]\n`
      lineStarted = false
    }
    const wordText = word.text.trim()
    if (wordText === '') continue
    if (lineStarted) text += ' '
    text += wordText
    lineStarted = true
  }
  return text
}

/** Saves the transcript's words as a UTF-8 text file named after the title. */
export async function exportTranscriptTxt(words: readonly TranscriptWord[], title: string): Promise<void> {
  const blob = new Blob([transcriptText(words, title)], { type: 'text/plain;charset=utf-8' })
  await saveBlob(blob, `${title}.txt`)
}
