import type { ReactNode } from 'react'
import { isDesktop } from '../../core/platform'
import { PanelId } from '../../core/records'
import { PopOutButton } from './PopOutButton'
import { PoppedOutPlaceholder } from './PoppedOutPlaceholder'
import type { PopoutController } from './usePopoutPanels'

interface Tile {
  controls?: ReactNode
  content: ReactNode
  closable?: boolean
}

/**
 * A tile with its pop-out side: the pop-out button before the panel's own controls, or, while
 * the panel is out, the placeholder in its place. Only the desktop host opens windows.
 */
export function withPopout<T extends Tile>(
  id: string,
  title: string,
  tile: T,
  popout: PopoutController | undefined,
): T {
  const panelId = PanelId.safeParse(id)
  if (!popout || !panelId.success) return tile
  if (popout.poppedPanelIds.includes(panelId.data)) {
    return {
      ...tile,
      content: (
        <PoppedOutPlaceholder
          panelTitle={title}
          onBringBack={() => popout.onBringBack(id)}
          onFocusPopout={() => popout.onFocusPopout(id)}
        />
      ),
    }
  }
  // A tile without a close button (a note-taker's professional notes) has no pop-out either.
  if (!isDesktop || tile.closable === false) return tile
  return {
    ...tile,
    controls: (
      <>
        <PopOutButton panelId={id} panelTitle={title} onPopOut={popout.onPopOut} />
        {tile.controls}
      </>
    ),
  }
}
