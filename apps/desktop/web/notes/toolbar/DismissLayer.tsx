/** A transparent layer over the whole window under an open entry: a click or Escape on it closes the entry. */
export function DismissLayer({ label, onDismiss }: { label: string; onDismiss: () => void }) {
  return (
    <button
      type="button"
      aria-label={label}
      className="fixed inset-0 z-40 cursor-default"
      onClick={onDismiss}
      onKeyDown={(event) => event.key === 'Escape' && onDismiss()}
    />
  )
}
