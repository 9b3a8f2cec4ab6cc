import { createChunkDelivery } from './chunkDelivery'

const blob = (text: string) => new Blob([text])

describe('chunk delivery', () => {
  it('hands chunks over one at a time, in order, each after the one before has settled', async () => {
    const events: string[] = []
    let releaseFirst!: () => void
    const firstHeld = new Promise<void>((resolve) => (releaseFirst = resolve))
    const delivery = createChunkDelivery(async (_chunk, index) => {
      events.push(`start ${index}`)
      if (index === 0) await firstHeld
      events.push(`end ${index}`)
    }, vi.fn())
    delivery.deliver(blob('a'))
    delivery.deliver(blob('b'))
    delivery.deliver(blob('c'))
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect(events).toEqual(['start 0'])
    releaseFirst()
    await delivery.settled()
    expect(events).toEqual(['start 0', 'end 0', 'start 1', 'end 1', 'start 2', 'end 2'])
  })

  it('reports the first refused chunk once and still hands the later ones over', async () => {
    const onFailure = vi.fn()
    const seen: number[] = []
    const delivery = createChunkDelivery((_chunk, index) => {
      seen.push(index)
      if (index >= 1) throw new Error(`chunk ${index} refused`)
    }, onFailure)
    for (const text of ['a', 'b', 'c']) delivery.deliver(blob(text))
    await delivery.settled()
    expect(seen).toEqual([0, 1, 2])
    expect(onFailure).toHaveBeenCalledTimes(1)
    expect(onFailure.mock.calls[0]?.[0]).toEqual(new Error('chunk 1 refused'))
  })
})
