// Runs in a worker, off the page's thread: fetches the host's newest screen frame at the
// frame rate (a 16-byte header of little-endian words: width, height, sequence, flags; then
// a JPEG), decodes it and hands each new one to the page as a VideoFrame. A frame whose
// sequence was seen already (the screen did not change) is not decoded again.
const headerBytes = 16
const frameEnded = 1

let timer = null
let generation = 0
let lastSequence = 0
let surface = null
let canvas = null

function stop() {
  if (timer !== null) clearTimeout(timer)
  timer = null
  generation += 1
}

// One frame at a time, each started a frame's time after the one before, or at once when
// that one took longer: a slow frame delays the next instead of costing it a whole tick.
function schedule(url, periodMs, startedAt, mine) {
  const wait = Math.max(0, startedAt + periodMs - performance.now())
  timer = setTimeout(async () => {
    const now = performance.now()
    await readFrame(url, mine)
    if (mine === generation) schedule(url, periodMs, now, mine)
  }, wait)
}

async function readFrame(url, mine) {
  try {
    const bytes = await (await fetch(url, { cache: 'no-store' })).arrayBuffer()
    if (mine !== generation || bytes.byteLength < headerBytes) return
    const words = new DataView(bytes, 0, headerBytes)
    const sequence = words.getUint32(8, true)
    if ((words.getUint32(12, true) & frameEnded) !== 0) {
      stop()
      postMessage({ type: 'ended' })
      return
    }
    if (sequence === 0 || sequence === lastSequence) return
    const missed = lastSequence === 0 ? 0 : Math.max(0, sequence - lastSequence - 1)
    lastSequence = sequence
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes, headerBytes)], { type: 'image/jpeg' }))
    try {
      if (mine !== generation) return
      // Drawn into a canvas first: a VideoFrame from a canvas is made many times faster in
      // WebKitGTK than one from the bitmap itself.
      canvas.drawImage(bitmap, 0, 0)
      const frame = new VideoFrame(surface, { timestamp: 0 })
      postMessage({ type: 'frame', frame, missed }, [frame])
    } finally {
      bitmap.close()
    }
  } catch {
    // A frame that could not be fetched or decoded is skipped; the next one is asked for.
  }
}

onmessage = (event) => {
  const command = event.data
  if (command.type === 'start') {
    stop()
    surface = new OffscreenCanvas(command.width, command.height)
    canvas = surface.getContext('2d', { alpha: false })
    if (!canvas) {
      postMessage({ type: 'failed', message: 'This window cannot draw the screen frames' })
      return
    }
    lastSequence = 0
    schedule(command.url, 1000 / command.frameRate, performance.now() - 1000 / command.frameRate, generation)
  } else if (command.type === 'stop') {
    stop()
  }
}
