// Test-only: the podium preview's media room, reachable from a test's script in a page of the
// desktop host or of Chromium. Built as one classic script by e2e/lib/page-script.mjs; never
// part of the shipped front end. It watches a podium and reports what the page got from it:
// whether the platform offers canvas capture, the picture's size and whether it moves, and
// the sound's level through an analyser of its own.
import { Room, RoomEvent, Track, type RemoteTrack } from '../../podium/mediaRoom/mediaRoom'

interface Watch {
  captureStream: boolean
  audioWorklet: boolean
  mediaStreamDestination: boolean
  tracks: string[]
  pictureSize: [number, number] | null
  pictureChanges: number
  peakLevel: number
  soundElementPlaying: boolean
  ended: boolean
}

const until = async (condition: () => boolean, timeoutMs: number) => {
  const deadline = Date.now() + timeoutMs
  while (!condition() && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 50))
}

// A small picture of the video, summed, to tell one moment from another.
function pictureSum(video: HTMLVideoElement): number {
  const canvas = document.createElement('canvas')
  canvas.width = 64
  canvas.height = 36
  const context = canvas.getContext('2d')!
  context.drawImage(video, 0, 0, 64, 36)
  let sum = 0
  for (const value of context.getImageData(0, 0, 64, 36).data) sum = (sum * 31 + value) % 1_000_000_007
  return sum
}

let room: Room | null = null

async function watch(url: string, token: string, seconds: number): Promise<Watch> {
  const report: Watch = {
    captureStream: typeof HTMLCanvasElement.prototype.captureStream === 'function',
    audioWorklet: typeof AudioWorkletNode === 'function',
    mediaStreamDestination: typeof AudioContext.prototype.createMediaStreamDestination === 'function',
    tracks: [],
    pictureSize: null,
    pictureChanges: 0,
    peakLevel: 0,
    soundElementPlaying: false,
    ended: false,
  }
  const video = document.createElement('video')
  video.style.cssText = 'position:fixed;right:0;bottom:0;width:320px;height:180px;z-index:2147483647'
  document.body.append(video)
  let sound: RemoteTrack | null = null
  room = new Room({ adaptiveStream: true })
  room.on(RoomEvent.TrackSubscribed, (track) => {
    report.tracks.push(track.kind)
    if (track.kind === Track.Kind.Video) track.attach(video)
    else sound = track
  })
  room.on(RoomEvent.Disconnected, () => (report.ended = true))
  await room.connect(url, token)
  await until(() => report.tracks.length === 2 && video.videoWidth > 0, 20_000)
  report.pictureSize = video.videoWidth ? [video.videoWidth, video.videoHeight] : null
  // The sound as the preview plays it, in an element of its own, and as its meter hears it.
  const element = sound ? (sound as RemoteTrack).attach() : null
  const listener = sound ? new AudioContext() : null
  const analyser = listener?.createAnalyser() ?? null
  if (listener && analyser && sound) {
    listener.createMediaStreamSource(new MediaStream([(sound as RemoteTrack).mediaStreamTrack])).connect(analyser)
    void listener.resume().catch(() => {})
  }
  const levels = new Uint8Array(analyser?.fftSize ?? 0)
  let last = video.videoWidth ? pictureSum(video) : 0
  const deadline = Date.now() + seconds * 1000
  while (Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 200))
    if (video.videoWidth) {
      const sum = pictureSum(video)
      if (sum !== last) report.pictureChanges += 1
      last = sum
    }
    if (analyser) {
      analyser.getByteTimeDomainData(levels)
      for (const value of levels) report.peakLevel = Math.max(report.peakLevel, Math.abs(value - 128) / 128)
    }
  }
  report.soundElementPlaying = element !== null && !element.paused
  void listener?.close()
  return report
}

async function leave(): Promise<void> {
  await room?.disconnect()
  room = null
}

;(window as unknown as { podiumHarness: unknown }).podiumHarness = { watch, leave }
