// What one socket may make the server hold: before a token admits it, one small message
// and a few seconds; after, a bounded queue of what waits to be sent, and only while it
// reads what it is sent.

/**
 * Guards one WebSocket (the `ws` socket Hocuspocus is handed). `admit()` once a token
 * has been accepted on it; `drop(why)` ends it at once.
 * limits: { unauthenticatedMessageBytes, messageBytes, sendQueueBytes }; times: { authMs, readMs }.
 */
export function guardSocket(websocket, { limits, times, log }) {
  // ws counts every fragment of a message against this, and refuses (1009) at the first
  // frame past it, before buffering that frame.
  const receiver = websocket._receiver
  if (typeof receiver?._maxPayload !== 'number') throw new Error('this ws has no per-socket message limit')
  receiver._maxPayload = limits.unauthenticatedMessageBytes

  let ended = false
  const drop = (why) => {
    if (ended) return
    ended = true
    log(`dropped a socket: ${why}`)
    websocket.terminate()
  }

  const authTimer = setTimeout(() => drop('no token admitted it in time'), times.authMs)

  // A socket whose queue is past its bound is not reading fast enough to be worth feeding.
  const send = websocket.send.bind(websocket)
  websocket.send = (data, ...rest) => {
    if (websocket.bufferedAmount > limits.sendQueueBytes) return drop('too much waits to be sent to it')
    send(data, ...rest)
  }

  // Reading shows in an answered ping or a queue that shrinks; a client that only
  // sends shows neither.
  let answered = true
  let queued = 0
  const readTimer = setInterval(() => {
    if (!answered && websocket.bufferedAmount >= queued) return drop('it does not read what it is sent')
    answered = false
    queued = websocket.bufferedAmount
    try {
      websocket.ping()
    } catch {
      // Closing already.
    }
  }, times.readMs)
  websocket.on('pong', () => (answered = true))
  websocket.once('close', () => {
    ended = true
    clearTimeout(authTimer)
    clearInterval(readTimer)
  })

  return {
    admit() {
      clearTimeout(authTimer)
      receiver._maxPayload = limits.messageBytes
    },
    drop,
  }
}
