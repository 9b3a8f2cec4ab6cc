import type { ChunkRecorder } from '../recorder/chunkRecorder'

export interface TitleBox {
  current: string
}

// The title a recorder's chunks are reported with. It travels with the recorder, so that a
// page that takes a recording over from the background renames the same pending entry.
const titles = new WeakMap<ChunkRecorder, TitleBox>()

export function attachTitle(recorder: ChunkRecorder, box: TitleBox): void {
  titles.set(recorder, box)
}

export function titleOf(recorder: ChunkRecorder): TitleBox | undefined {
  return titles.get(recorder)
}
