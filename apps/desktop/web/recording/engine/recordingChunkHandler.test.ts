import { recordingChunkHandler } from './recordingChunkHandler'

describe('recording chunk handler', () => {
  it('keeps every chunk; after the page refused one it hands on no later chunk', async () => {
    const chunks: Blob[] = []
    const title = { current: 'Lecture' }
    const report = vi.fn(async (index: number) => {
      if (index === 1) throw new Error('quota exceeded')
    })
    const handle = recordingChunkHandler(chunks, title, () => 'audio/webm;codecs=opus', report)
    const pieces = ['a', 'b', 'c'].map((text) => new Blob([text]))
    await handle(pieces[0]!, 0)
    title.current = 'Renamed'
    await expect(handle(pieces[1]!, 1)).rejects.toThrow('quota exceeded')
    await handle(pieces[2]!, 2)
    expect(chunks).toEqual(pieces)
    expect(report.mock.calls).toEqual([
      [0, pieces[0], 'audio/webm;codecs=opus', 'Lecture'],
      [1, pieces[1], 'audio/webm;codecs=opus', 'Renamed'],
    ])
  })
})
