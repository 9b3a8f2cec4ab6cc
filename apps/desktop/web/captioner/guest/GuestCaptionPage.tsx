import { useEffect, useState } from 'react'
import type { NoteTakerInfo } from '../../core/records'
import { getPublicNoteTakerInfo } from '../../sessions'
import { toSessionInfo } from '../page/useCaptionerSession'
import { GuestCaptionView } from './GuestCaptionView'
import { useGuestRoom } from './useGuestRoom'

/** The guest link's page, without sign-in: the booking (when the server shows it) and the caption room. */
export function GuestCaptionPage({ sessionId }: { sessionId: string }) {
  const { identity, room, chat } = useGuestRoom(sessionId)
  const [booking, setBooking] = useState<NoteTakerInfo | null>(null)
  useEffect(() => {
    let alive = true
    void getPublicNoteTakerInfo(sessionId).then((info) => alive && setBooking(info))
    return () => {
      alive = false
    }
  }, [sessionId])
  return (
    <GuestCaptionView
      sessionId={sessionId}
      ydoc={room.ydoc}
      isConnected={room.isConnected}
      unavailable={identity.access === 'unavailable'}
      sessionTitle={booking?.name.trim() ? booking.name : undefined}
      endTime={booking?.end_time}
      sessionInfo={booking ? toSessionInfo(booking) : undefined}
      guest={identity}
      chat={chat}
    />
  )
}
