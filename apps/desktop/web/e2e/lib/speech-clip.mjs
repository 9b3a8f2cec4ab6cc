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
