// Speech for journeys: a sentence read by flite's awb voice (which PocketSphinx hears nearly
// word for word), with silence after it so that the recogniser commits before it repeats.
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)

export const captionSentence = 'The library opens at eight in the morning and closes at ten at night.'
/** Words of the sentence the recogniser gets reliably. */
export const captionWords = ['library', 'morning']

/** Writes a 16 kHz mono 16-bit WAV of the sentence into `folder`; resolves to its path. */
export async function makeSpeechClip(folder, sentence = captionSentence, { silenceSeconds = 2.5 } = {}) {
  const spoken = join(folder, 'spoken.wav')
  const clip = join(folder, 'speech-clip.wav')
  await run('flite', ['-voice', 'awb', '-t', sentence, '-o', spoken])
  await run('sox', [spoken, '-r', '16000', '-c', '1', '-b', '16', clip, 'pad', '0.5', String(silenceSeconds)])
  return clip
}
