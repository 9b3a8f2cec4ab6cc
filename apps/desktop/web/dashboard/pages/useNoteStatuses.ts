import { useEffect, useMemo, useState } from 'react'
import { notesStatusesFromOrders, type OrderForStatus } from '../../sessions'
import { listOrders } from '../../proNotes'

/** The notes badges of the user's orders, loaded once; without orders there are none. */
export function useNoteStatuses() {
  const [orders, setOrders] = useState<OrderForStatus[]>([])
  useEffect(() => {
    let open = true
    listOrders().then(
      (loaded) => {
        if (open) setOrders(loaded)
      },
      () => {},
    )
    return () => {
      open = false
    }
  }, [])
  return useMemo(() => notesStatusesFromOrders(orders), [orders])
}
