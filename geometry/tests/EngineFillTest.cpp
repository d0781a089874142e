// Fill re-evaluation.
