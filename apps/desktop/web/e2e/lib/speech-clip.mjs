// Speech for journeys: a sentence read by flite's awb voice, with silence after it so that the
// recogniser commits before it repeats. Which of its words the recogniser hears differs from one
// machine to another (another CPU's arithmetic, another encoding), so journeys look for a word
// among several, or for the words the server's transcript holds. TALVANE_TEST_SPEECH_PATH=opus-16k
// sends the speech through Opus at 16 kbit/s and the lowest complexity first, as the server's
// tests can, so that a journey can be tried on other words heard.
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)

export const captionSentence = 'The library opens at eight in the morning and closes at ten at night.'
/** The sentence's words of four letters or more: a fair hearing of it holds some of them. */
const captionWords = ['library', 'opens', 'eight', 'morning', 'closes', 'night']
/** Matches a text that holds one of `words` as a word of its own. */
export const wordsPattern = (words) => new RegExp(`\\b(${words.join('|')})\\b`, 'i')
export const captionPattern = wordsPattern(captionWords)

/** The Opus settings of the other speech path, or null on the usual one. */
function otherOpusSettings() {
  const path = process.env.TALVANE_TEST_SPEECH_PATH ?? ''
  if (path === '') return null
  if (path !== 'opus-16k') throw new Error(`TALVANE_TEST_SPEECH_PATH is "opus-16k" or unset, not "${path}"`)
  return ['bitrate=16000', 'complexity=0']
}

/**
 * Writes a 16 kHz mono 16-bit WAV of the sentence into `folder` (as `name`); resolves to its path.
 * `leadSeconds` of silence come before it, `silenceSeconds` after.
 */
export async function makeSpeechClip(
  folder,
  sentence = captionSentence,
  { silenceSeconds = 2.5, leadSeconds = 0.5, name = 'speech-clip.wav' } = {},
) {
  const spoken = join(folder, `spoken-${name}`)
  const clip = join(folder, name)
  await run('flite', ['-voice', 'awb', '-t', sentence, '-o', spoken])
  const padded = join(folder, `padded-${name}`)
  const settings = otherOpusSettings()
  await run('sox', [
    spoken,
    '-r',
    '16000',
    '-c',
    '1',
    '-b',
    '16',
    settings ? padded : clip,
    'pad',
    String(leadSeconds),
    String(silenceSeconds),
  ])
  if (settings) {
    // Written out as text, split at its spaces (its paths hold none) into gst-launch's arguments.
    const pipeline = `filesrc location=${padded} ! wavparse ! audioconvert ! audioresample ! opusenc ${settings.join(' ')}
      ! opusdec ! audioconvert ! audioresample ! audio/x-raw,rate=16000,channels=1,format=S16LE ! wavenc
      ! filesink location=${clip}`
    await run('gst-launch-1.0', ['-q', ...pipeline.split(/\s+/)])
  }
  return clip
}

/**
 * Writes a WebM (a moving test picture in VP8, the sentence read by flite's awb voice in Opus)
 * into `folder` with GStreamer; resolves to { path, seconds }.
 */
export async function makeSpeechVideo(folder, sentence, name = 'speech-video.webm') {
  const spoken = join(folder, 'spoken-for-video.wav')
  const path = join(folder, name)
  await run('flite', ['-voice', 'awb', '-t', sentence, '-o', spoken])
  const seconds = Number((await run('soxi', ['-D', spoken])).stdout)
  const frames = Math.ceil(seconds * 25)
  await run('gst-launch-1.0', [
    '-q',
    'webmmux',
    'name=mux',
    '!',
    'filesink',
    `location=${path}`,
    'filesrc',
    `location=${spoken}`,
    '!',
    'wavparse',
    '!',
    'audioconvert',
    '!',
    'audioresample',
    '!',
    'opusenc',
    ...(otherOpusSettings() ?? []),
    '!',
    'mux.',
    'videotestsrc',
    'pattern=ball',
    `num-buffers=${frames}`,
    '!',
    'video/x-raw,width=320,height=240,framerate=25/1',
    '!',
    'vp8enc',
    'deadline=1',
    '!',
    'mux.',
  ])
  return { path, seconds }
}

/**
 * The first of `candidates` that the server's transcript `words` (each `{ text }`) holds, for a
 * question about what the server heard; throws, with what it heard, when it holds none.
 */
export function heardWord(words, candidates) {
  const heard = new Set(words.map((word) => word.text.toLowerCase().replace(/[^a-z0-9']/g, '')))
  const found = candidates.find((candidate) => heard.has(candidate))
  if (found) return found
  throw new Error(`the server heard none of ${candidates.join(', ')} in "${words.map((word) => word.text).join(' ')}"`)
}
