// Runs in a worker, off the page's thread: reads the host's screen source through its
// WebSocket from the moment the feed is made, and keeps the picture in I420. Each message (a 16-byte header of little-endian
// words: width, height, sequence, flags; then the rectangles changed since the last one, see
// the host's tiled_frame.h) is laid into the picture, and another is asked for at once. The
// page gets the newest picture as a VideoFrame whenever it has taken the one before, so a
// busy page costs frames, never a growing queue.
const headerBytes = 16
const frameEnded = 1
// Messages asked for ahead: a few on their way at once, never more.
const requestsAhead = 2

let socket = null
let picture = null
let width = 0
let height = 0
let lastSequence = 0
let missed = 0
// The page takes frames once it has started, and one at a time.
let started = false
let pageReady = false
let waiting = false

function stop() {
  if (socket) {
    socket.onmessage = socket.onclose = socket.onerror = null
    socket.close()
  }
  socket = null
  started = false
  waiting = false
}

function deliver() {
  if (!started || !pageReady || !waiting) return
  waiting = false
  pageReady = false
  const frame = new VideoFrame(picture, { format: 'I420', codedWidth: width, codedHeight: height, timestamp: 0 })
  postMessage({ type: 'frame', frame, missed }, [frame])
  missed = 0
}

function apply(bytes) {
  const view = new DataView(bytes)
  const sequence = view.getUint32(8, true)
  if ((view.getUint32(12, true) & frameEnded) !== 0) {
    stop()
    postMessage({ type: 'ended' })
    return
  }
  const lumaSize = width * height
  const chromaWidth = width / 2
  const chromaSize = chromaWidth * (height / 2)
  const rectangles = view.getUint32(headerBytes, true)
  let at = headerBytes + 4
  for (let index = 0; index < rectangles; index += 1) {
    const x = view.getUint16(at, true)
    const y = view.getUint16(at + 2, true)
    const w = view.getUint16(at + 4, true)
    const h = view.getUint16(at + 6, true)
    at += 8
    for (let row = 0; row < h; row += 1, at += w) picture.set(new Uint8Array(bytes, at, w), (y + row) * width + x)
    for (const base of [lumaSize, lumaSize + chromaSize])
      for (let row = 0; row < h / 2; row += 1, at += w / 2)
        picture.set(new Uint8Array(bytes, at, w / 2), base + (y / 2 + row) * chromaWidth + x / 2)
  }
  // Once recording: a picture the page never took, and frames the host captured but never
  // sent, both count as missed.
  if (started) {
    if (waiting) missed += 1
    if (lastSequence !== 0) missed += Math.max(0, sequence - lastSequence - 1)
  }
  lastSequence = sequence
  waiting = true
  deliver()
}

function open(url) {
  const opened = new WebSocket(url)
  opened.binaryType = 'arraybuffer'
  opened.onopen = () => {
    for (let ask = 0; ask < requestsAhead; ask += 1) opened.send('more')
  }
  opened.onmessage = (message) => {
    if (socket !== opened || !(message.data instanceof ArrayBuffer)) return
    opened.send('more')
    try {
      apply(message.data)
    } catch (error) {
      postMessage({ type: 'failed', message: String(error?.message ?? error) })
    }
  }
  opened.onclose = () => {
    if (socket !== opened) return
    socket = null
    postMessage({ type: 'ended' })
  }
  socket = opened
}

onmessage = (event) => {
  const command = event.data
  if (command.type === 'open') {
    stop()
    width = command.width
    height = command.height
    picture = new Uint8Array((width * height * 3) / 2)
    lastSequence = 0
    missed = 0
    open(command.url)
  } else if (command.type === 'start') {
    started = true
    pageReady = true
    missed = 0
    deliver()
  } else if (command.type === 'taken') {
    pageReady = true
    deliver()
  } else if (command.type === 'stop') {
    stop()
  }
}
