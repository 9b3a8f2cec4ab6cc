// Holds chosen answers of the page's fetch back until the test lets them through, so a
// test can make real answers arrive late or out of order. The request itself goes out
// at once; only its answer waits.

export interface HeldAnswer {
  /** Settles when a matching request has been answered and is being held. */
  arrived: Promise<void>
  release(): void
}

type Match = (url: string, init?: RequestInit) => boolean

export function holdAnswers() {
  const realFetch = globalThis.fetch
  const holds: { match: Match; gate: Promise<void>; arrive: () => void }[] = []
  const requests: { method: string; url: string }[] = []

  const heldFetch: typeof fetch = async (input, init) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url
    requests.push({ method: init?.method ?? 'GET', url })
    const response = await realFetch(input, init)
    const index = holds.findIndex((hold) => hold.match(url, init))
    if (index === -1) return response
    const [hold] = holds.splice(index, 1)
    hold!.arrive()
    await hold!.gate
    return response
  }

  return {
    fetch: heldFetch,
    requests,
    /** The next answer whose request matches is held. */
    hold(match: Match): HeldAnswer {
      let release = () => {}
      let arrive = () => {}
      const gate = new Promise<void>((resolve) => (release = resolve))
      const arrived = new Promise<void>((resolve) => (arrive = resolve))
      holds.push({ match, gate, arrive })
      return { arrived, release }
    },
  }
}
